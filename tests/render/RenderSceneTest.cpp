/*
 * Checks how a scene being edited is turned into the plain description that the renderer draws.
 * Layers keep their order from bottom to top, and hidden ones are carried along with their flag. A
 * text being edited in place is dropped on request only, so exports and the live view can differ.
 */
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
    // Hiding does not remove the layer: it must still arrive as the second of two, marked
    // invisible, so positions in the list stay the same as in the scene.
    text->isVisible.set(false);
    MockupScene scene(UUID(), "Scene", SceneBackground::color({ 1, 0, 0 }), LightSetup::daylight,
                      { SceneLayer(device), SceneLayer(text) }, {}, { 1290, 2796 });

    const RenderScene drawn = RenderScene::from(scene);
    EXPECT_EQ(drawn.size, (Size { 1290, 2796 }));
    EXPECT_EQ(drawn.background, SceneBackground::color({ 1, 0, 0 }));
    EXPECT_EQ(drawn.lighting, LightSetup::daylight);
    ASSERT_EQ(drawn.layers.size(), 2u);
    // The device was passed first and so lies at the bottom. std::get throws if a layer holds the
    // other type, which fails the test.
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

TEST(RenderSceneTest, OnlyTheLiveViewLeavesOutATextBeingEditedInPlace)
{
    auto text = std::make_shared<TextLayer>(UUID(), TextContent::defaultValue(), glm::vec2(660, 300));
    text->isEditing.set(true);
    MockupScene scene(UUID(), "Scene", SceneBackground::defaultValue(), LightSetup::softbox,
                      { SceneLayer(MockupScene::makeDefaultDeviceLayer()), SceneLayer(text) }, {}, { 1290, 2796 });

    // An export taken while typing keeps the headline.
    const RenderScene exported = RenderScene::from(scene);
    // Without a second argument the edited text is kept, so code that forgets to choose gets the
    // complete picture.
    ASSERT_EQ(exported.layers.size(), 2u);
    EXPECT_EQ(std::get<RenderScene::Text>(exported.layers[1].content).id, text->id);

    // Here the layer is gone from the list altogether, not flagged invisible as a hidden one is.
    const RenderScene live = RenderScene::from(scene, RenderScene::EditedText::leftOut);
    ASSERT_EQ(live.layers.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<RenderScene::Device>(live.layers[0].content));

    // Once editing ends, leaving out edited texts changes nothing. The whole scenes are compared,
    // so this also shows that two conversions of an unchanged scene are equal, identifiers
    // included.
    text->isEditing.set(false);
    EXPECT_EQ(RenderScene::from(scene, RenderScene::EditedText::leftOut), exported);
}

} // namespace
} // namespace tolvo
