#include "model/LayerProjection.h"
#include "model/MockupScene.h"

#include <gtest/gtest.h>

using namespace tolvo;

namespace {

std::shared_ptr<TextLayer> headline(glm::vec2 center)
{
    TextContent content = TextContent::defaultValue();
    content.width = 400;
    content.height = 200;
    return std::make_shared<TextLayer>(UUID(), content, center);
}

} // namespace

TEST(LayerAtPoint, FindsTheTopmostVisibleUnlockedLayerUnderThePoint)
{
    const StudioCamera camera;
    auto device = MockupScene::makeDefaultDeviceLayer();
    auto text = headline({ 660, 1434 }); // over the middle of the device
    MockupScene scene(UUID(), "Scene", SceneBackground::defaultValue(), LightSetup::softbox,
        { SceneLayer(device), SceneLayer(text) }, Point { 0, 0 }, MockupScene::defaultSize);

    const Rect deviceFrame = projectedDeviceFrame(*device, camera, 1320, 2868);
    ASSERT_FALSE(deviceFrame.isNull());
    EXPECT_EQ(textLayerFrame(*text), Rect(460, 1334, 400, 200));

    // The text above the device wins where both frames hold the point.
    EXPECT_EQ(layerAtPoint({ 660, 1434 }, scene, camera)->id(), text->id);
    // Inside the device's bounds but outside the text: the device.
    const Point nearDeviceCorner { deviceFrame.minX() + 2, deviceFrame.minY() + 2 };
    EXPECT_EQ(layerAtPoint(nearDeviceCorner, scene, camera)->id(), device->id);
    // Outside everything.
    EXPECT_FALSE(layerAtPoint({ 5, 5 }, scene, camera));

    // A locked or hidden layer on top lets the click fall through to the one below.
    text->isLocked.set(true);
    EXPECT_EQ(layerAtPoint({ 660, 1434 }, scene, camera)->id(), device->id);
    text->isLocked.set(false);
    text->isVisible.set(false);
    EXPECT_EQ(layerAtPoint({ 660, 1434 }, scene, camera)->id(), device->id);
    device->isVisible.set(false);
    EXPECT_FALSE(layerAtPoint({ 660, 1434 }, scene, camera));
}
