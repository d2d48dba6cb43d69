#include "model/DeviceLayer.h"
#include "model/MockupScene.h"
#include "model/TextLayer.h"
#include "render/RenderScene.h"

#include <gtest/gtest.h>

namespace tolvo {
namespace {

TEST(RenderSceneTest, TakesWhatTheSceneShowsBottomToTop)
{
    auto device = MockupScene::makeDefaultDeviceLayer();
    device->screenFinish.set(ScreenFinish::matte);
    auto text = std::make_shared<TextLayer>(UUID(), TextContent::defaultValue(), glm::vec2(660, 300));
    text->isVisible.set(false);
    MockupScene scene(UUID(), "Scene", SceneBackground::color({ 1, 0, 0 }), LightSetup::daylight,
                      { SceneLayer(device), SceneLayer(text) }, {}, { 1290, 2796 });

    const RenderScene drawn = RenderScene::from(scene);
    EXPECT_EQ(drawn.size, (Size { 1290, 2796 }));
    EXPECT_EQ(drawn.background, SceneBackground::color({ 1, 0, 0 }));
    EXPECT_EQ(drawn.lighting, LightSetup::daylight);
    ASSERT_EQ(drawn.layers.size(), 2u);
    const auto& drawnDevice = std::get<RenderScene::Device>(drawn.layers[0].content);
    EXPECT_EQ(drawnDevice.id, device->id);
    EXPECT_EQ(drawnDevice.transform, device->transform.get());
    EXPECT_EQ(drawnDevice.screenFinish, ScreenFinish::matte);
    EXPECT_TRUE(drawn.layers[0].isVisible);
    const auto& drawnText = std::get<RenderScene::Text>(drawn.layers[1].content);
    EXPECT_EQ(drawnText.center, (Point { 660, 300 }));
    EXPECT_EQ(drawnText.content, text->content.get());
    EXPECT_FALSE(drawn.layers[1].isVisible);
}

} // namespace
} // namespace tolvo
