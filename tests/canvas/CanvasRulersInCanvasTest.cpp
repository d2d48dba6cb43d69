/*
 * Drives ruler guides with synthetic mouse events on a canvas that holds one artboard at the
 * origin. A guide is made by a drag out of the top ruler or added straight to the scene, then
 * dragged on the artboard through the guides overlay. The checks read the scene's guide list, its
 * dragged-guide ID and the overlay's visibility. Between edits the undo burst has to close, or two
 * drags would merge into one undo step.
 */
#include "CanvasFixture.h"

#include "canvas/CanvasRulersView.h"
#include "canvas/SceneGuideHandle.h"
#include "canvas/SceneGuidesOverlay.h"

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

// Rounds to a whole view point, so the result can be off by half a point, which is 0.5 / zoom in
// canvas units: 2 units at a zoom of 0.25.
QPoint viewPoint(const CanvasCamera& camera, Point canvas)
{
    const Point p = camera.canvasToView(canvas);
    return QPoint(int(std::lround(p.x)), int(std::lround(p.y)));
}

// Multiplying before dividing makes the fourth step land exactly on the target. Draining events
// after each move lets the view handle the steps one by one.
void drag(QWindow* window, QPoint from, QPoint to)
{
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) {
        QTest::mouseMove(window, from + (to - from) * step / 4);
        drainEvents();
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, to);
    drainEvents();
}

// Lets the undo history close the burst of a drag, so the next edit makes a step of its own.
void settle(const CanvasFixture& canvas)
{
    EXPECT_TRUE(spinUntil([&] { return !canvas.history->isBurstOpen(); }));
}

} // namespace

TEST(CanvasRulersInCanvas, AGuideDraggedFromTheRulerOntoAnArtboardIsMovedThereEachOneUndoStep)
{
    CanvasFixture canvas({ { 0, 0 } });
    // Guides start off so that the check after the drop proves that the drop itself turned them
    // on.
    canvas.preferences.setShowsGuides(false);
    EXPECT_FALSE(canvas.view->rulers()->isVisible());
    canvas.preferences.setShowsRulers(true);
    drainEvents();
    ASSERT_TRUE(canvas.view->rulers()->isVisible());
    EXPECT_EQ(canvas.view->rulers()->geometry(), canvas.view->rect());

    MockupScene& scene = canvas.scene(0);
    QWindow* window = canvas.view->windowHandle();
    drag(window, { 600, 10 }, viewPoint(canvas.camera, { 200, 1000 }));
    ASSERT_EQ(scene.rulerGuides.get().size(), 1u);
    const SceneGuide guide = scene.rulerGuides.get().front();
    // The tolerance is the half point lost in viewPoint(), in canvas units, plus one unit for the
    // guide's own rounding: 3 at a zoom of 0.25.
    EXPECT_NEAR(guide.position, 1000, 0.5 / canvas.camera.zoom() + 1);
    EXPECT_TRUE(canvas.preferences.showsGuides());
    SceneGuidesOverlay* overlay = canvas.artboard(0)->guidesOverlay();
    ASSERT_TRUE(overlay->isVisible());
    ASSERT_NE(overlay->handle(guide.id), nullptr);
    settle(canvas);

    // Moved on the artboard by 50 points.
    const QPoint onGuide = viewPoint(canvas.camera, { 600, guide.position });
    drag(window, onGuide, onGuide + QPoint(0, 50));
    const double moved = scene.rulerGuides.get().front().position;
    EXPECT_NEAR(moved, guide.position + 50 / canvas.camera.zoom(), 1);
    EXPECT_EQ(scene.draggedGuideID.get(), std::nullopt);
    settle(canvas);

    // Undo may bring new scene objects: read the scene again each time.
    canvas.undoManager->undo();
    drainEvents();
    ASSERT_EQ(canvas.scene(0).rulerGuides.get().size(), 1u);
    EXPECT_EQ(canvas.scene(0).rulerGuides.get().front().position, guide.position);
    canvas.undoManager->undo();
    drainEvents();
    EXPECT_TRUE(canvas.scene(0).rulerGuides.get().empty());
    EXPECT_FALSE(canvas.artboard(0)->guidesOverlay()->isVisible());
}

TEST(CanvasRulersInCanvas, TurningGuidesOffHidesThemAndEndsADragAsReleased)
{
    CanvasFixture canvas({ { 0, 0 } });
    MockupScene& scene = canvas.scene(0);
    const auto guide = scene.addRulerGuide(SnapGuide::Axis::horizontal, 2800);
    drainEvents();
    SceneGuidesOverlay* overlay = canvas.artboard(0)->guidesOverlay();
    ASSERT_TRUE(overlay->isVisible());

    // Dragged below the scene, then the guides are turned off before the release.
    QWindow* window = canvas.view->windowHandle();
    const QPoint onGuide = viewPoint(canvas.camera, { 600, 2800 });
    QTest::mousePress(window, Qt::LeftButton, {}, onGuide);
    for (int step = 1; step <= 4; ++step) {
        QTest::mouseMove(window, onGuide + QPoint(0, 10 * step));
        drainEvents();
    }
    ASSERT_EQ(scene.draggedGuideID.get(), guide->id);
    // Ends the drag while the button is still down. The guide is past the scene's bottom edge by
    // then, so ending as released removes it instead of leaving it at its last position.
    canvas.preferences.setShowsGuides(false);
    drainEvents();
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_TRUE(scene.rulerGuides.get().empty());
    EXPECT_EQ(scene.draggedGuideID.get(), std::nullopt);
    // Pairs with the press above; the drag is already over.
    QTest::mouseRelease(window, Qt::LeftButton, {}, onGuide + QPoint(0, 40));
}
