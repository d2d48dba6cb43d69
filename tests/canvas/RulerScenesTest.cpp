/*
 * Checks the geometry behind the rulers: which scene gives the origin or lies under a point, what
 * the selection covers, and how that becomes bands and guide previews. Selection and hit tests
 * work in canvas coordinates, while bands and previews are in view coordinates, found as canvas
 * times zoom plus the viewport's offset. Each test builds its own project, so locking, hiding or
 * selecting in one does not reach another.
 */
#include "canvas/RulerScenes.h"

#include "model/LayerProjection.h"
#include "model/MockupDocument.h"

#include <gtest/gtest.h>

using namespace tolvo;

namespace {

std::shared_ptr<MockupScene> makeScene(const char* name, Point position, std::int64_t width, std::int64_t height)
{
    auto scene = std::make_shared<MockupScene>(name, position);
    scene->size.set(SceneSize { width, height });
    return scene;
}

// A covers x 0 to 400 and y 0 to 300, B covers x 200 to 600 and y 100 to 400, so they overlap from
// (200, 100) to (400, 300). The scenes are declared before the document because its initializer
// uses them.
struct Project {
    std::shared_ptr<MockupScene> a = makeScene("A", { 0, 0 }, 400, 300);
    std::shared_ptr<MockupScene> b = makeScene("B", { 200, 100 }, 400, 300);
    MockupDocument document { MockupDocument::SceneList { a, b } };
};

} // namespace

TEST(RulerScenes, OriginIsThePrimarySceneOrTheCanvasOrigin)
{
    Project p;
    p.document.select(std::nullopt, std::nullopt);
    EXPECT_EQ(rulerOrigin(p.document), (Point { 0, 0 }));
    p.document.selectScene(*p.b);
    EXPECT_EQ(rulerOrigin(p.document), (Point { 200, 100 }));
}

TEST(RulerScenes, SceneAtPointIsTheLaterVisibleUnlockedOneEdgesExcluded)
{
    Project p;
    // This point is inside both scenes; B wins because it comes later in the list.
    EXPECT_EQ(sceneAtCanvasPoint(p.document, { 250, 150 }), p.b);
    EXPECT_EQ(sceneAtCanvasPoint(p.document, { 10, 10 }), p.a);
    EXPECT_EQ(sceneAtCanvasPoint(p.document, { 399.9, 10 }), p.a);
    EXPECT_EQ(sceneAtCanvasPoint(p.document, { 400, 10 }), nullptr); // right edge of A
    EXPECT_EQ(sceneAtCanvasPoint(p.document, { 10, 300 }), nullptr); // bottom edge of A
    EXPECT_EQ(sceneAtCanvasPoint(p.document, { 600, 150 }), nullptr);
    EXPECT_EQ(sceneAtCanvasPoint(p.document, { -1, 0 }), nullptr);
    p.b->isLocked.set(true);
    // A locked or hidden scene does not block the point: the search goes on to A below it.
    EXPECT_EQ(sceneAtCanvasPoint(p.document, { 250, 150 }), p.a);
    p.b->isLocked.set(false);
    p.b->isVisible.set(false);
    EXPECT_EQ(sceneAtCanvasPoint(p.document, { 250, 150 }), p.a);
    // Only B covers this point, so with B hidden nothing is left to find.
    EXPECT_EQ(sceneAtCanvasPoint(p.document, { 500, 350 }), nullptr);
}

TEST(RulerScenes, SelectionBoundsOfScenesOrOfLayers)
{
    Project p;
    p.document.select(std::nullopt, std::nullopt);
    EXPECT_TRUE(selectionCanvasBounds(p.document).isNull());

    p.document.selectScenes({ p.a, p.b });
    const Rect scenes = selectionCanvasBounds(p.document);
    EXPECT_EQ(scenes.origin, (Point { 0, 0 }));
    // The union reaches from A's top left corner to B's bottom right one at (600, 400).
    EXPECT_EQ(scenes.size, (Size { 600, 400 }));

    // A text layer of B, hidden: it still counts, shifted by B's position.
    auto text = p.b->makeTextLayer();
    text->center.set({ 100, 50 });
    text->isVisible.set(false);
    p.document.addLayer(SceneLayer(text), *p.b);
    p.document.selectLayer(SceneLayer(text), *p.b);
    // The frame is in B's own coordinates, so the canvas bounds must add B's position of (200,
    // 100) and keep the size.
    const Rect frame = textLayerFrame(*text);
    const Rect bounds = selectionCanvasBounds(p.document);
    EXPECT_DOUBLE_EQ(bounds.minX(), frame.minX() + 200);
    EXPECT_DOUBLE_EQ(bounds.minY(), frame.minY() + 100);
    EXPECT_DOUBLE_EQ(bounds.width(), frame.width());
    EXPECT_DOUBLE_EQ(bounds.height(), frame.height());
}

TEST(RulerScenes, TurnedDeviceBandIsItsProjectedBox)
{
    Project p;
    const SceneLayer device = p.a->layers().front();
    ASSERT_NE(device.deviceLayer(), nullptr);
    p.document.selectLayer(device, *p.a);
    // Taken before the turn, so that the last check can show that the rotation changes the width.
    const Rect straight = selectionCanvasBounds(p.document);
    DeviceTransform turned = device.deviceLayer()->transform.get();
    turned.rotationDegrees = { 0, 60, 0 };
    device.deviceLayer()->transform.set(turned);
    const Rect band = selectionCanvasBounds(p.document);
    // A sits at the canvas origin, so the projected frame can be compared without a shift.
    const Rect projected = projectedDeviceFrame(*device.deviceLayer(), StudioCamera {}, 400, 300);
    EXPECT_FALSE(projected.isNull());
    EXPECT_DOUBLE_EQ(band.minX(), projected.minX());
    EXPECT_DOUBLE_EQ(band.width(), projected.width());
    EXPECT_NE(band.width(), straight.width());
}

TEST(RulerScenes, BandsStartBesideTheCorner)
{
    const RulerViewport viewport { { 10, 30 }, 0.5, { 800, 600 } };
    const RulerBands bands = rulerBands(Rect(0, 0, 400, 200), viewport);
    // In the view: x 10…210, y 30…130.
    EXPECT_EQ(bands.top.origin, (Point { 20, 0 }));
    // The band would start at x 10, but the corner takes the first 20 points, leaving 210 - 20 =
    // 190. The left band starts at y 30, already past the corner, and keeps its full 100.
    EXPECT_EQ(bands.top.size, (Size { 190, 20 }));
    EXPECT_EQ(bands.left.origin, (Point { 0, 30 }));
    EXPECT_EQ(bands.left.size, (Size { 20, 100 }));
    // This rectangle maps to x -40 to -35 and y -20 to -15, wholly outside the view, so both bands
    // shrink to zero length.
    const RulerBands hidden = rulerBands(Rect(-100, -100, 10, 10), viewport);
    EXPECT_EQ(hidden.top.size.width, 0);
    EXPECT_EQ(hidden.left.size.height, 0);
}

TEST(RulerScenes, PreviewOverASceneSnapsToTheWholePixelWithLeaderAndLabel)
{
    Project p;
    const RulerViewport viewport { { 100, 50 }, 0.5, { 800, 600 } };
    // Over A only: canvas (40, 60.7) lies at view (120, 80.35).
    const RulerGuidePreview preview = rulerGuidePreview(p.document, viewport, NewRulerGuide { SnapGuide::Axis::horizontal, { 120, 80.35 } });
    ASSERT_TRUE(preview.guide);
    // Canvas y 60.7 rounds to 61, which maps back to 61 × 0.5 + 50 = 80.5. The line spans A's
    // width in the view, x 100 to 300.
    EXPECT_EQ(*preview.guide, (Segment { { 100, 80.5 }, { 300, 80.5 } }));
    ASSERT_EQ(preview.leaders.size(), 1u);
    // The leader bridges the gap from the ruler's inner edge at 20 to the scene's left edge at
    // 100.
    EXPECT_EQ(preview.leaders.front(), (Segment { { 20, 80.5 }, { 100, 80.5 } }));
    EXPECT_EQ(preview.label, 61);
    // The label sits 8 points right of and below the pointer itself, not the snapped line: 80.35 +
    // 8 = 88.35.
    EXPECT_EQ(preview.labelOrigin, (Point { 128, 88.35 }));
    EXPECT_FALSE(preview.strayGuide);

    // Over empty canvas: a faint line across the whole view, no label.
    const RulerGuidePreview stray = rulerGuidePreview(p.document, viewport, NewRulerGuide { SnapGuide::Axis::vertical, { 700, 500 } });
    // View point (700, 500) is canvas (1200, 900), beyond both scenes.
    EXPECT_FALSE(stray.guide);
    EXPECT_FALSE(stray.label);
    EXPECT_EQ(stray.strayGuide, (Segment { { 700, 0 }, { 700, 600 } }));
}

TEST(RulerScenes, LeaderOfAGuideDraggedOnItsScene)
{
    Project p;
    const auto guide = p.b->addRulerGuide(SnapGuide::Axis::vertical, 50);
    ASSERT_TRUE(guide);
    const RulerViewport viewport { { 0, 0 }, 1, { 800, 600 } };
    // The guide exists but is not being dragged yet, so it has no leader.
    EXPECT_TRUE(rulerGuidePreview(p.document, viewport, std::nullopt).leaders.empty());
    p.b->draggedGuideID.set(guide->id);
    const auto leaders = rulerGuidePreview(p.document, viewport, std::nullopt).leaders;
    ASSERT_EQ(leaders.size(), 1u);
    // The guide's position counts from B's left edge: 200 + 50 = 250. Its leader runs down from
    // the ruler at 20 to B's top at 100.
    EXPECT_EQ(leaders.front(), (Segment { { 250, 20 }, { 250, 100 } }));
    // Off its scene, or on a hidden scene: no leader.
    p.b->moveRulerGuide(guide->id, 401);
    // 401 is one pixel past B's width of 400, so the guide is off its scene though still marked as
    // dragged.
    EXPECT_TRUE(rulerGuidePreview(p.document, viewport, std::nullopt).leaders.empty());
    p.b->moveRulerGuide(guide->id, 400);
    p.b->isVisible.set(false);
    EXPECT_TRUE(rulerGuidePreview(p.document, viewport, std::nullopt).leaders.empty());
}
