/*
 * Drives a canvas view with mouse, resize and accessibility input and checks what reaches the
 * document, the camera and the child widgets. CanvasFixture supplies the document, camera, undo
 * history and view that a test's steps share. Input enters through the view or a scene's title and
 * changes selection and positions in the document; drainEvents() then brings artboards, titles and
 * grid up to date. The undo tests also wait for the history's open burst to close, so that the
 * setup and the edit under test stay separate steps.
 */
#include "CanvasFixture.h"

#include "canvas/CanvasGridLattice.h"
#include "canvas/CanvasGridView.h"
#include "canvas/SnapGuideLines.h"

#include <QAccessible>
#include <QApplication>
#include <gtest/gtest.h>

using namespace tolvo;
using test::CanvasFixture;

namespace {

// Works out an artboard's place from the scene and the camera alone, so the checks don't lean on
// the view's own layout code.
QRect expectedFrame(const CanvasFixture& f, std::size_t index)
{
    const MockupScene& scene = f.scene(index);
    const Point origin = f.camera.canvasToView(scene.position.get());
    const double z = f.camera.zoom();
    const QRectF frame(origin.x, origin.y, scene.size.get().width * z, scene.size.get().height * z);
    // The edges are rounded, not the width. With left 10.4 and width 5.4 the edges become 10 and
    // 16, so the frame is 6 pixels wide, where rounding the width would give 5. This QRect
    // constructor takes an inclusive bottom right corner, hence the -1.
    return QRect(QPoint(int(std::lround(frame.left())), int(std::lround(frame.top()))),
        QPoint(int(std::lround(frame.right())) - 1, int(std::lround(frame.bottom())) - 1));
}

} // namespace

TEST(CanvasGridLattice, ThinsDotsToAtLeastFourteenPoints)
{
    // The values fit a step of 120 canvas units that doubles until it covers 14 points: at zoom
    // 0.1 that is 12, then 24; at 0.03 it is 3.6, 7.2, then 14.4.
    EXPECT_DOUBLE_EQ(canvasGridLattice(0.25, {}).spacing, 30);
    EXPECT_DOUBLE_EQ(canvasGridLattice(0.1, {}).spacing, 24);
    EXPECT_DOUBLE_EQ(canvasGridLattice(0.03, {}).spacing, 14.4);
    // No amount of doubling reaches 14 points at zoom 0, so that case has its own result.
    EXPECT_EQ(canvasGridLattice(0, {}).spacing, 0);
    // Anchored at the canvas origin, one step before the view's corner, whatever the sign.
    const CanvasGridLattice lattice = canvasGridLattice(0.25, { 45, -45 });
    // The remainder by the spacing keeps the offset's sign: 45 leaves 15 and -45 leaves -15. One
    // step of 30 less gives -15 and -45, both before the view's corner at 0.
    EXPECT_DOUBLE_EQ(lattice.originX, 15 - 30);
    EXPECT_DOUBLE_EQ(lattice.originY, -15 - 30);
}

TEST(CanvasView, FitsTheScenesAndLaysOutArtboardsThroughTheCamera)
{
    // The scenes span 1500 + 1320 = 2820 units. The width would allow 1120 / 2820 ≈ 0.397 and the
    // height 700 / 2868 ≈ 0.244; the smaller zoom wins.
    CanvasFixture f({ { 0, 0 }, { 1500, 0 } });
    // 2820 × 2868 into 1120 × 700 points: the height decides.
    EXPECT_DOUBLE_EQ(f.camera.zoom(), 700.0 / 2868);
    EXPECT_EQ(f.camera.viewSize(), (Size { 1200, 800 }));
    EXPECT_FALSE(f.camera.hasUserNavigated());
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(f.artboard(i));
        EXPECT_EQ(f.artboard(i)->geometry(), expectedFrame(f, i));
        EXPECT_EQ(f.artboard(i)->zoom(), f.camera.zoom());
        EXPECT_EQ(f.artboard(i)->renderRegion(), Rect(0, 0, 1320, 2868));
        // The title sits 6 points above the artboard, flush with its left edge.
        EXPECT_EQ(f.title(i)->geometry().bottom() + 1 + ArtboardView::titleGap, f.artboard(i)->y());
        EXPECT_EQ(f.title(i)->x(), f.artboard(i)->x());
        EXPECT_EQ(f.title(i)->name(), QString("Scene %1").arg(i + 1));
    }
    EXPECT_EQ(f.view->grid()->artboardFrames().size(), 2u);

    // Resizing refits; a new scene refits too.
    f.view->resize(1600, 1000);
    test::drainEvents();
    EXPECT_DOUBLE_EQ(f.camera.zoom(), 900.0 / 2868);
    f.document->addScene();
    test::drainEvents();
    ASSERT_EQ(f.view->artboards().size(), 3u);
    EXPECT_TRUE(f.view->rect().contains(f.artboard(2)->geometry()));
}

TEST(CanvasView, PansFromThreePointsAndThenStopsFitting)
{
    CanvasFixture f({ { 0, 0 } });
    const Point before = f.camera.offset();
    QTest::mousePress(f.view.get(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(f.view.get(), QPoint(22, 20));
    EXPECT_EQ(f.camera.offset(), before);
    EXPECT_FALSE(f.view->isPanning());
    QTest::mouseMove(f.view.get(), QPoint(23, 20));
    // On reaching the threshold the camera catches up with the full 3 points since the press.
    // Counting from here instead would leave the canvas 3 points behind the pointer for the rest
    // of the pan.
    EXPECT_EQ(f.camera.offset(), (Point { before.x + 3, before.y }));
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ClosedHandCursor);
    QTest::mouseMove(f.view.get(), QPoint(43, 30));
    QTest::mouseRelease(f.view.get(), Qt::LeftButton, {}, QPoint(43, 30));
    EXPECT_EQ(f.camera.offset(), (Point { before.x + 23, before.y + 10 }));
    EXPECT_FALSE(QApplication::overrideCursor());
    EXPECT_TRUE(f.camera.hasUserNavigated());
    test::drainEvents();
    EXPECT_EQ(f.artboard(0)->geometry(), expectedFrame(f, 0));

    const double zoom = f.camera.zoom();
    f.view->resize(1400, 900);
    f.document->addScene();
    // Draining gives a queued refit its chance to run, so an unchanged zoom shows that none was
    // made.
    test::drainEvents();
    EXPECT_EQ(f.camera.zoom(), zoom);
}

TEST(CanvasView, ClickOnEmptyCanvasDropsTheLayerSelection)
{
    CanvasFixture f({ { 0, 0 }, { 1500, 0 } });
    MockupScene& scene = f.scene(1);
    const SceneLayer layer = scene.layers().front();
    f.document->selectLayer(layer, scene);
    QTest::mouseClick(f.view.get(), Qt::LeftButton, {}, QPoint(10, f.view->height() - 10));
    EXPECT_EQ(f.document->selectedSceneID.get(), scene.id);
    EXPECT_TRUE(f.document->selectedLayerIDs.get().empty());
}

TEST(CanvasView, TitleClicksSelectAndToggleButNotOnALockedScene)
{
    CanvasFixture f({ { 0, 0 }, { 1500, 0 }, { 3000, 0 } });
    f.scene(2).isLocked.set(true);
    test::drainEvents();
    EXPECT_TRUE(f.title(2)->isLocked());
    EXPECT_TRUE(f.title(2)->toolTip().contains("Unlock the scene in the sidebar"));

    // A plain click replaces the selection, Shift adds to it and Ctrl toggles: first scene 0, then
    // 0 and 1, then 1 alone, because the Ctrl click hits a scene already selected.
    QTest::mouseClick(f.title(0), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(f.document->selectedSceneIDs.get(), (std::unordered_set<UUID> { f.scene(0).id }));
    EXPECT_TRUE(f.document->selectedLayerIDs.get().empty());
    QTest::mouseClick(f.title(1), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5));
    EXPECT_EQ(f.document->selectedSceneIDs.get(), (std::unordered_set<UUID> { f.scene(0).id, f.scene(1).id }));
    QTest::mouseClick(f.title(0), Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
    EXPECT_EQ(f.document->selectedSceneIDs.get(), (std::unordered_set<UUID> { f.scene(1).id }));
    test::drainEvents();
    EXPECT_TRUE(f.title(1)->isSelected());
    EXPECT_FALSE(f.title(0)->isSelected());
    EXPECT_TRUE(f.artboard(1)->sceneOutline()->isSelected());

    // A locked title ignores both a click and a drag. dragTitle() leaves the button down, so it
    // needs a releaseTitle() after it.
    QTest::mouseClick(f.title(2), Qt::LeftButton, {}, QPoint(5, 5));
    f.dragTitle(2, QPoint(-200, 0));
    f.releaseTitle(2, QPoint(-200, 0));
    EXPECT_EQ(f.document->selectedSceneIDs.get(), (std::unordered_set<UUID> { f.scene(1).id }));
    EXPECT_EQ(f.scene(2).position.get(), (Point { 3000, 0 }));
}

TEST(CanvasView, TitlesReadAsButtonsAndALockedOneSaysSo)
{
    CanvasFixture f({ { 0, 0 }, { 1500, 0 } });
    f.scene(1).isLocked.set(true);
    test::drainEvents();
    QAccessibleInterface* open = QAccessible::queryAccessibleInterface(f.title(0));
    QAccessibleInterface* locked = QAccessible::queryAccessibleInterface(f.title(1));
    ASSERT_TRUE(open && locked);
    EXPECT_EQ(open->role(), QAccessible::Button);
    EXPECT_EQ(open->text(QAccessible::Name), "Scene 1");
    EXPECT_EQ(locked->text(QAccessible::Name), "Locked, Scene 2");
    ASSERT_TRUE(open->actionInterface());
    // The press action arrives without a mouse event, so the lock has to hold on this path as
    // well.
    open->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(f.document->selectedSceneIDs.get(), (std::unordered_set<UUID> { f.scene(0).id }));
    locked->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(f.document->selectedSceneIDs.get(), (std::unordered_set<UUID> { f.scene(0).id }));
    f.scene(1).isLocked.set(false);
    test::drainEvents();
    EXPECT_EQ(locked->text(QAccessible::Name), "Scene 2");
}

TEST(CanvasView, TitleDragSnapsWithALineAndCtrlDragDoesNot)
{
    CanvasFixture f({ { 0, 0 }, { 1500, 0 } });
    const double z = f.camera.zoom();
    // 170 canvas units left brings the left edge 10 units from the first scene's right edge.
    const int dx = -int(std::lround(170 * z));
    // The pointer moves by whole points: 170 × 0.244 ≈ 41.49 becomes 41, or about 168 units.
    // Unsnapped, the left edge would stand near 1332; the snap pulls it the last 12 units onto
    // 1320.
    f.dragTitle(1, QPoint(dx, 0));
    EXPECT_TRUE(f.view->isDraggingScene());
    EXPECT_EQ(f.scene(1).position.get(), (Point { 1320, 0 }));
    // Both scenes have their top at 0, so a horizontal guide joins the vertical one. The vectors
    // are compared in order: vertical comes first.
    EXPECT_EQ(f.view->guides(), (std::vector<SnapGuide> { { SnapGuide::Axis::vertical, 1320 }, { SnapGuide::Axis::horizontal, 0 } }));
    EXPECT_TRUE(f.view->snapLines()->isVisible());
    test::drainEvents();
    // The line runs across the whole view where the edge lies on screen.
    EXPECT_NEAR(f.view->snapLines()->linePosition(f.view->guides()[0]), f.artboard(1)->x(), 1);
    EXPECT_EQ(f.view->snapLines()->geometry(), f.view->rect());
    f.releaseTitle(1, QPoint(dx, 0));
    EXPECT_FALSE(f.view->isDraggingScene());
    EXPECT_TRUE(f.view->guides().empty());
    EXPECT_FALSE(f.view->snapLines()->isVisible());

    // With Ctrl held the scene follows the pointer and no line shows.
    f.scene(1).position.set({ 1500, 0 });
    f.dragTitle(1, QPoint(dx, 0), Qt::ControlModifier);
    EXPECT_NEAR(f.scene(1).position.get().x, 1500 + dx / z, 1e-6);
    EXPECT_TRUE(f.view->guides().empty());
    f.releaseTitle(1, QPoint(dx, 0));
}

TEST(CanvasView, SnappingOffOnlyShowsExactAlignments)
{
    CanvasFixture f({ { 0, 0 }, { 1500, 0 } });
    f.preferences.setSnappingEnabled(false);
    const double z = f.camera.zoom();
    f.dragTitle(1, QPoint(-int(std::lround(170 * z)), 0));
    // Not moved onto the edge; the tops still line up exactly, which shows.
    EXPECT_NE(f.scene(1).position.get().x, 1320);
    EXPECT_EQ(f.view->guides(), (std::vector<SnapGuide> { { SnapGuide::Axis::horizontal, 0 } }));
    f.releaseTitle(1, {});

    f.preferences.setSnappingEnabled(true);
    f.preferences.setShowsSmartGuides(false);
    f.dragTitle(1, QPoint(-5, 0));
    // The tops still align at 0 during a sideways drag, so the list is empty because of the
    // preference, not for want of an alignment.
    EXPECT_TRUE(f.view->guides().empty());
    f.releaseTitle(1, {});
}

TEST(CanvasView, DraggingASelectedSceneMovesTheUnlockedSelectionInOneUndoStep)
{
    CanvasFixture f({ { 0, 0 }, { 1500, 0 }, { 3000, 0 }, { 4500, 0 } });
    f.scene(2).isVisible.set(false);
    f.scene(3).isLocked.set(true);
    MockupDocument::SceneList selected { f.document->scenes.get()[1], f.document->scenes.get()[2], f.document->scenes.get()[3] };
    f.document->selectScenes(selected, selected[0].get());
    test::drainEvents();
    // The setup's edits must be closed off before the drag starts, or one undo could take back the
    // lock or the visibility change too.
    ASSERT_TRUE(test::spinUntil([&] { return !f.history->isBurstOpen(); }));
    const bool hadUndo = f.undoManager->canUndo();
    (void)hadUndo;

    const double z = f.camera.zoom();
    // Four scenes span 5820 units, so here the width decides the fit: 1120 / 5820 ≈ 0.192. The 100
    // points of this drag are therefore about 520 canvas units.
    f.dragTitle(1, QPoint(0, 100), Qt::ControlModifier);
    f.releaseTitle(1, QPoint(0, 100));
    const double dy = 100 / z;
    EXPECT_NEAR(f.scene(1).position.get().y, dy, 1e-6);
    EXPECT_NEAR(f.scene(2).position.get().y, dy, 1e-6); // hidden, selected: moves too
    EXPECT_EQ(f.scene(3).position.get(), (Point { 4500, 0 })); // locked: stays
    EXPECT_EQ(f.scene(0).position.get(), (Point { 0, 0 }));

    ASSERT_TRUE(test::spinUntil([&] { return !f.history->isBurstOpen(); }));
    f.undoManager->undo();
    test::drainEvents();
    // Undo can replace the scene objects, so each is looked up again by its id. The single undo()
    // must put both moved scenes back.
    EXPECT_EQ(f.document->scene(f.scene(1).id)->position.get(), (Point { 1500, 0 }));
    EXPECT_EQ(f.document->scene(f.scene(2).id)->position.get(), (Point { 3000, 0 }));
}

TEST(CanvasView, DraggingAnUnselectedSceneSelectsItAndMovesItAlone)
{
    CanvasFixture f({ { 0, 0 }, { 1500, 0 } });
    f.document->selectScenes({ f.document->scenes.get()[0] });
    // The dragged scene is outside the selection, so the drag selects it alone first; otherwise
    // scene 0 would travel along.
    f.dragTitle(1, QPoint(0, 50), Qt::ControlModifier);
    f.releaseTitle(1, QPoint(0, 50));
    EXPECT_EQ(f.document->selectedSceneIDs.get(), (std::unordered_set<UUID> { f.scene(1).id }));
    EXPECT_EQ(f.scene(0).position.get(), (Point { 0, 0 }));
    EXPECT_GT(f.scene(1).position.get().y, 0);
}

TEST(CanvasView, FittingWaitsForTheTitleDragToEnd)
{
    CanvasFixture f({ { 0, 0 }, { 1500, 0 } });
    const double zoom = f.camera.zoom();
    const Point offset = f.camera.offset();
    // Dragging the second scene far right grows the content bounds.
    f.dragTitle(1, QPoint(800, 0), Qt::ControlModifier);
    test::drainEvents();
    // At zoom 0.244 the 800 points are about 3278 units, so the content now reaches to about 6098.
    // Refitting at this moment would shift the canvas under the dragging pointer.
    EXPECT_EQ(f.camera.zoom(), zoom);
    EXPECT_EQ(f.camera.offset(), offset);
    f.releaseTitle(1, QPoint(800, 0));
    // Now the width decides: 1120 / 6098 ≈ 0.184. This refit must not count as user navigation, or
    // later fits would stop.
    EXPECT_LT(f.camera.zoom(), zoom);
    EXPECT_FALSE(f.camera.hasUserNavigated());
}

TEST(CanvasView, ADragThatLosesItsReleaseEndsAsReleased)
{
    CanvasFixture f({ { 0, 0 }, { 1500, 0 } });
    f.dragTitle(1, QPoint(-40, 0));
    ASSERT_TRUE(f.view->isDraggingScene());
    ASSERT_TRUE(QApplication::overrideCursor());
    // The release went to another window: the next move finds the button up.
    QMouseEvent move(QEvent::MouseMove, QPointF(0, 0), QPointF(f.title(1)->mapToGlobal(QPoint(0, 0))), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // The event's empty button set is what reveals the missed release. It is built by hand because
    // QTest would report the button it still holds as pressed.
    QApplication::sendEvent(f.title(1), &move);
    QTest::mouseRelease(f.view.get(), Qt::LeftButton); // keeps QTest's button state in step
    EXPECT_FALSE(f.view->isDraggingScene());
    EXPECT_TRUE(f.view->guides().empty());
    EXPECT_FALSE(QApplication::overrideCursor());

    // A scene hidden mid-drag ends the drag with its artboard.
    f.dragTitle(1, QPoint(-40, 0));
    ASSERT_TRUE(f.view->isDraggingScene());
    f.scene(1).isVisible.set(false);
    test::drainEvents();
    EXPECT_FALSE(f.view->isDraggingScene());
    EXPECT_FALSE(QApplication::overrideCursor());
    // The title went away with its artboard, so this release goes to the view.
    QTest::mouseRelease(f.view.get(), Qt::LeftButton);

    // The same for a pan that loses its release to a deactivated window.
    QTest::mousePress(f.view.get(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(f.view.get(), QPoint(60, 20));
    ASSERT_TRUE(f.view->isPanning());
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(f.view.get(), &deactivate);
    EXPECT_FALSE(f.view->isPanning());
    EXPECT_FALSE(QApplication::overrideCursor());
    QTest::mouseRelease(f.view.get(), Qt::LeftButton);
}

TEST(CanvasView, ArtboardsAreKeptByIdAcrossUndoAndFollowVisibility)
{
    CanvasFixture f({ { 0, 0 }, { 1500, 0 } });
    ArtboardView* second = f.artboard(1);
    const UUID id = f.scene(1).id;
    // Closing the burst first makes the rename an undo step of its own.
    ASSERT_TRUE(test::spinUntil([&] { return !f.history->isBurstOpen(); }));
    f.scene(1).name.set("Renamed");
    ASSERT_TRUE(test::spinUntil([&] { return f.undoManager->canUndo() && !f.history->isBurstOpen(); }));
    f.undoManager->undo();
    test::drainEvents();
    // Undo brought a new scene object under the same id: the same artboard shows it.
    EXPECT_EQ(f.view->artboard(id), second);
    EXPECT_EQ(second->titleBar()->name(), "Scene 2");

    f.document->scene(id)->isVisible.set(false);
    test::drainEvents();
    EXPECT_EQ(f.view->artboard(id), nullptr);
    EXPECT_EQ(f.view->artboards().size(), 1u);
    for (const auto& scene : f.document->scenes.get())
        scene->isVisible.set(false);
    test::drainEvents();
    EXPECT_TRUE(f.view->artboards().empty());
    EXPECT_TRUE(f.view->grid()->artboardFrames().empty());
}

TEST(CanvasView, ViewsAreFoundByTheirTypeFromAnyWidget)
{
    // Panels beside the canvas find it, its artboards and snap lines through Qt's type casts.
    CanvasFixture f({ { 0, 0 } });
    // Held as plain QWidget pointers, so the casts go by the meta-object at run time. They need
    // Q_OBJECT in each class, without which a type can't be told from its base.
    QWidget* canvas = f.view.get();
    QWidget* artboard = f.artboard(0);
    QWidget* lines = f.view->snapLines();
    EXPECT_EQ(qobject_cast<CanvasView*>(canvas), f.view.get());
    EXPECT_EQ(qobject_cast<ArtboardView*>(artboard), f.artboard(0));
    EXPECT_EQ(qobject_cast<SnapGuideLines*>(lines), f.view->snapLines());
    EXPECT_EQ(qobject_cast<CanvasView*>(artboard), nullptr);
    EXPECT_EQ(canvas->findChildren<ArtboardView*>().size(), 1);
}
