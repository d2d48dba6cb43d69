/*
 * Checks a single scene: its default content, resizing, new text layers, ruler guides and
 * duplication. A scene holds base layers plus forks, which are versions of those layers filed by
 * mode and then by layer id, so work on layers has to reach both. Positions and sizes are in scene
 * units, and resizing scales them from the old size to the new one. Several tests attach a
 * ChangeCounter to show which calls notify and which leave observers asleep.
 */
#include "model/MockupScene.h"
#include "support/ChangeCounter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tolvo;
using tolvo::test::ChangeCounter;

namespace {

// Starts from the default content, so that only the font size and the box differ from what a new
// text has.
std::shared_ptr<TextLayer> textLayer(glm::vec2 center, float fontSize, float width, float height)
{
    TextContent content = TextContent::defaultValue();
    content.fontSize = fontSize;
    content.width = width;
    content.height = height;
    return std::make_shared<TextLayer>(UUID(), content, center);
}

} // namespace

TEST(MockupScene, NewSceneHasTheDefaultDevice)
{
    MockupScene scene("Scene 1", Point { 10, 20 });
    EXPECT_EQ(scene.size.peek(), (SceneSize { 1320, 2868 }));
    EXPECT_EQ(scene.lighting.peek(), LightSetup::softbox);
    EXPECT_EQ(scene.background.peek(), SceneBackground::defaultValue());
    EXPECT_EQ(scene.position.peek(), (Point { 10, 20 }));
    ASSERT_EQ(scene.baseLayers.peek().size(), 1u);
    const DeviceLayer* device = scene.baseLayers.peek()[0].deviceLayer();
    ASSERT_TRUE(device);
    EXPECT_EQ(device->spec.peek().identifier, "iphone-18-pro-max");
    EXPECT_EQ(device->transform.peek().rotationDegrees, glm::vec3(-6, -22, 0));
    EXPECT_EQ(device->transform.peek().position, glm::vec3(0));
    EXPECT_EQ(device->appearance.peek().frameColor, colorFromBytes(102, 61, 73));
    EXPECT_EQ(device->appearance.peek().backColor, colorFromBytes(67, 37, 47));
    EXPECT_EQ(device->screenSource.peek(), ScreenSource::wallpaper);
    EXPECT_TRUE(scene.forks.peek().empty());
    EXPECT_TRUE(scene.rulerGuides.peek().empty());
    EXPECT_TRUE(scene.isVisible.peek());
    EXPECT_FALSE(scene.isLocked.peek());
}

TEST(MockupScene, ComparingSettersAndNaNPositions)
{
    MockupScene scene("A", Point {});
    ChangeCounter changes([&] {
        scene.name.get(), scene.position.get(), scene.size.get(), scene.rowLink.get(), scene.rulerGuides.get(), scene.marquee.get();
    });
    scene.name.set("A");
    scene.size.set(SceneSize { 1320, 2868 });
    scene.rowLink.set(std::nullopt);
    scene.marquee.set(std::nullopt);
    scene.position.set(Point {});
    EXPECT_EQ(changes.count(), 0);
    scene.position.set(Point { NAN, 0 });
    scene.position.set(Point { NAN, 0 });
    // NaN is not equal to itself, so the comparing setter sees a change each time and the second,
    // identical write counts as well.
    EXPECT_EQ(changes.count(), 2);
}

// Centers scale by the ratio of their own axis, while font and box use the smaller of the two
// ratios so that text is not distorted. Going from 1320 to 2640 wide at the same height gives
// ratios 2 and 1: the center moves from 660 to 1320, and the font stays at 110.
TEST(MockupScene, ResizeScalesTextsOfEveryModeByTheSmallerRatio)
{
    MockupScene scene("A", Point {});
    auto text = textLayer({ 660, 500 }, 110, 1100, 280);
    scene.setLayers({ SceneLayer(text) });
    const UUID mode;

    scene.resize(2640, 2868);
    EXPECT_EQ(text->center.peek(), glm::vec2(1320, 500));
    EXPECT_FLOAT_EQ(text->content.peek().fontSize, 110);

    EXPECT_FLOAT_EQ(text->content.peek().width, 1100);

    MockupScene halved("B", Point {});
    auto big = textLayer({ 660, 500 }, 110, 1100, 280);
    auto small = textLayer({ 0, 0 }, 12, 100, 30);
    halved.setLayers({ SceneLayer(big), SceneLayer(small) });
    // Forked before resizing, so the scene holds a second version that is not shown but has to be
    // scaled too.
    halved.forkLayer(big->id, mode);
    halved.resize(660, 1434);
    EXPECT_EQ(big->center.peek(), glm::vec2(330, 250));
    EXPECT_FLOAT_EQ(big->content.peek().fontSize, 55);
    EXPECT_FLOAT_EQ(big->content.peek().width, 550);
    EXPECT_FLOAT_EQ(big->content.peek().height, 140);
    // Half of 12 would be 6, but the font stops at 8. The box follows the ratio really applied, 8
    // / 12, so its height goes from 30 to 20 and not to 15.
    EXPECT_FLOAT_EQ(small->content.peek().fontSize, 8);
    EXPECT_FLOAT_EQ(small->content.peek().height, 20);
    const TextLayer* fork = halved.forks.peek().at(mode).at(big->id).textLayer();
    EXPECT_FLOAT_EQ(fork->content.peek().fontSize, 55);
    EXPECT_EQ(halved.size.peek(), (SceneSize { 660, 1434 }));

    ChangeCounter changes([&] { halved.size.get(), big->content.get(); });
    halved.resize(660, 1434);
    // Resizing to the current size must write nothing, or repeated calls would wake observers for
    // no reason.
    EXPECT_EQ(changes.count(), 0);
}

// An old width of 0 gives no usable ratio, and dividing by it would put infinity or NaN into the
// layers. The new size is stored and the text is left as it was.
TEST(MockupScene, ResizeFromAStoredZeroSideSetsTheSizeWithoutScaling)
{
    MockupScene scene(UUID(), "A", SceneBackground::defaultValue(), LightSetup::softbox, {}, Point {}, SceneSize { 0, 2868 });
    auto text = textLayer({ 100, 100 }, 50, 400, 100);
    scene.insertLayer(SceneLayer(text));
    scene.resize(1320, 2868);
    EXPECT_EQ(scene.size.peek(), (SceneSize { 1320, 2868 }));
    EXPECT_EQ(text->center.peek(), glm::vec2(100, 100));
    EXPECT_FLOAT_EQ(text->content.peek().fontSize, 50);
    EXPECT_TRUE(std::isfinite(text->content.peek().width));
}

TEST(MockupScene, NewTextLayersAreSizedForTheScene)
{
    struct Case {
        SceneSize size;
        float fontSize, width, height;
        glm::vec2 center;
    };
    // The font follows the scene's height alone: 110 at 2868, so 110 * 514 / 2868 = 19.7141 at
    // 514. That is why the last two cases share a font size although one is twice as wide. The box
    // is 0.83 of the scene's width and 2.6 times the font high, rounded to whole units (19.7141 *
    // 2.6 = 51.26 gives 51). The center lies at half the width and 0.115 of the height.
    const std::vector<Case> cases {
        { { 1320, 2868 }, 110, 1095.6f, 286, { 660, 329.82f } },
        { { 422, 514 }, 19.7141f, 350.26f, 51, { 211, 59.11f } },
        { { 4096, 8192 }, 314.198f, 3399.68f, 817, { 2048, 942.08f } },
        { { 8192, 8192 }, 314.198f, 6799.36f, 817, { 4096, 942.08f } },
    };
    for (const Case& c : cases) {
        MockupScene scene(UUID(), "A", SceneBackground::defaultValue(), LightSetup::softbox, {}, Point {}, c.size);
        auto layer = scene.makeTextLayer();
        const TextContent& content = layer->content.peek();
        EXPECT_NEAR(content.fontSize, c.fontSize, 0.001) << c.size.width;
        EXPECT_NEAR(content.width, c.width, 0.01) << c.size.width;
        EXPECT_FLOAT_EQ(content.height, c.height) << c.size.width;
        EXPECT_NEAR(layer->center.peek().x, c.center.x, 0.01);
        EXPECT_NEAR(layer->center.peek().y, c.center.y, 0.01);
        // makeTextLayer() only builds the layer. Adding it to the scene is left to the caller.
        EXPECT_TRUE(scene.baseLayers.peek().empty());
        EXPECT_FALSE(layer->link.peek());
    }
}

TEST(MockupScene, RulerGuides)
{
    MockupScene scene("A", Point {});
    using Axis = SnapGuide::Axis;
    // The position is rounded first and checked against the scene afterwards: 1320.4 becomes 1320,
    // which is still on the edge, while 1320.5 becomes 1321 and is refused. A refused guide
    // returns an empty result and adds nothing.
    EXPECT_EQ(scene.addRulerGuide(Axis::vertical, 1320.4)->position, 1320);
    EXPECT_FALSE(scene.addRulerGuide(Axis::vertical, 1320.5));
    EXPECT_EQ(scene.addRulerGuide(Axis::horizontal, 0.4)->position, 0);
    EXPECT_FALSE(scene.addRulerGuide(Axis::horizontal, -0.5));
    EXPECT_FALSE(scene.addRulerGuide(Axis::horizontal, NAN));
    ASSERT_EQ(scene.rulerGuides.peek().size(), 2u);

    const UUID id = scene.rulerGuides.peek()[0].id;
    ChangeCounter changes([&] { scene.rulerGuides.get(); });
    scene.moveRulerGuide(id, 99.5);
    EXPECT_EQ(scene.rulerGuides.peek()[0].position, 100);
    scene.moveRulerGuide(id, 100.2);
    scene.moveRulerGuide(UUID(), 5);
    // Only the first move counts. 100.2 rounds to the 100 already stored, and an unknown id
    // matches no guide.
    EXPECT_EQ(changes.count(), 1);
    for (double bad : { double(NAN), double(INFINITY), -double(INFINITY) })
        scene.moveRulerGuide(id, bad);
    EXPECT_EQ(scene.rulerGuides.peek()[0].position, 100);
    EXPECT_EQ(changes.count(), 1);
    scene.moveRulerGuide(id, -500);
    // Unlike adding, moving has no limit at the scene's edges. It turns away only values that are
    // not finite.
    EXPECT_EQ(scene.rulerGuides.peek()[0].position, -500);

    scene.removeRulerGuide(UUID());
    // The move to -500 was the second change. Removing an unknown id leaves the list as it was but
    // still notifies, which makes three.
    EXPECT_EQ(changes.count(), 3);
    scene.removeRulerGuide(id);
    EXPECT_EQ(scene.rulerGuides.peek().size(), 1u);
}

TEST(MockupScene, GuideCoding)
{
    const std::string id = UUID().toString();
    const SceneGuide guide = coding::decodeDocument<SceneGuide>(R"({"id":")" + id + R"(","axis":"horizontal","position":512})");
    EXPECT_EQ(guide.axis, SnapGuide::Axis::horizontal);
    EXPECT_EQ(guide.position, 512);
    EXPECT_EQ(coding::decodeDocument<SceneGuide>(coding::serializeCompact(coding::encode(guide))), guide);
    // The position is required. A guide without it fails to decode instead of landing at 0.
    EXPECT_THROW(coding::decodeDocument<SceneGuide>(R"({"id":")" + id + R"(","axis":"horizontal"})"), coding::DecodingError);
}

TEST(MockupScene, DuplicateRenumbersLayersForksAndGuides)
{
    MockupScene scene("A", Point {});
    auto text = textLayer({ 1, 2 }, 40, 300, 80);
    scene.insertLayer(SceneLayer(text));
    const UUID mode;
    const UUID deviceID = scene.baseLayers.peek()[0].id();
    scene.forkLayer(deviceID, mode);
    scene.forkLayer(text->id, mode);
    scene.addRulerGuide(SnapGuide::Axis::vertical, 40);
    scene.rowLink.set(SceneRowLink { UUID(), UUID() });
    scene.isLocked.set(true);
    scene.isVisible.set(false);
    scene.shownModeID.set(mode);
    scene.guides.set({ SnapGuide {} });

    // The copy needs new ids for layers and guides, and its forks must be filed under the new
    // layer ids, or they would no longer be found. The row link keeps pointing at the same row,
    // and the lock, the visibility and the shown mode carry over.
    auto copy = scene.duplicate("A Copy", Point { 5, 5 });
    EXPECT_NE(copy->id, scene.id);
    EXPECT_EQ(copy->name.peek(), "A Copy");
    ASSERT_EQ(copy->baseLayers.peek().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_NE(copy->baseLayers.peek()[i].id(), scene.baseLayers.peek()[i].id());
    ASSERT_EQ(copy->forks.peek().at(mode).size(), 2u);
    for (const SceneLayer& layer : copy->baseLayers.peek()) {
        EXPECT_TRUE(copy->hasFork(layer.id(), mode));
        // Each fork has to be a layer of its own, not the base layer filed a second time under the
        // mode.
        EXPECT_FALSE(copy->forks.peek().at(mode).at(layer.id()) == layer);
    }
    EXPECT_NE(copy->rulerGuides.peek()[0].id, scene.rulerGuides.peek()[0].id);
    EXPECT_EQ(copy->rulerGuides.peek()[0].position, 40);
    EXPECT_EQ(copy->rowLink.peek(), scene.rowLink.peek());
    EXPECT_TRUE(copy->isLocked.peek());
    EXPECT_FALSE(copy->isVisible.peek());
    EXPECT_EQ(copy->shownModeID.peek(), mode);
    // The snap guides set above are not taken along, unlike the ruler guides.
    EXPECT_TRUE(copy->guides.peek().empty());

    // Writing to the copy must not reach the original, which shows that the layers were copied and
    // not shared.
    copy->baseLayers.peek()[1].textLayer()->center.set(glm::vec2(99, 99));
    EXPECT_EQ(text->center.peek(), glm::vec2(1, 2));
}
