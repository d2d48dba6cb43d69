/*
 * Checks the eight handles around a selected text layer: when they are offered, where they take
 * the mouse, and what a drag writes to the layer. HandlesFixture adds the handles widget to the
 * artboard of OverlayFixture and sends mouse events through the window. A drag in points becomes a
 * change of the text box in scene pixels, which the tests read back from the layer, the undo
 * history and the mode's customized copy. The headline starts 1100 by 280 around the centre (660,
 * 500), so its box runs from (110, 360) to (1210, 640).
 */
#include "OverlayFixture.h"
#include "canvas/TextFrameHandles.h"
#include "model/LayerProjection.h"

#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

// Indices into the order of textFrameHandles, which runs from the top left corner at 0 to the
// bottom right one at 7.
constexpr int rightHandle = 4;
constexpr int bottomRightHandle = 7;

// The handles on the stand-in artboard, shown in a window so that clicks are routed as on screen.
struct HandlesFixture : OverlayFixture {
    explicit HandlesFixture(double handlesZoom = zoom)
        : handles(*document, scene().id, headlineID, handlesZoom, &artboard)
    {
        artboard.resize(int(1320 * handlesZoom), int(2868 * handlesZoom));
        // The handles cover the artboard, which is itself the window, so a handle's centre can be
        // used as a window position without conversion.
        handles.setGeometry(artboard.rect());
        artboard.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&artboard));
    }

    // A drag of handle `index` by `offset` points with real mouse events, through the window.
    void dragHandle(int index, QPoint offset)
    {
        QWindow* window = artboard.windowHandle();
        // Half points are rounded here, as 302.5 has no whole position. That does not change the
        // result, because the moves below are relative to this start.
        const QPoint start = handles.handleCenter(index).toPoint();
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(window, start + offset * step / 4);
        QTest::mouseRelease(window, Qt::LeftButton, {}, start + offset);
        drainEvents();
    }

    // A member of the derived struct, so it is destroyed before the artboard in the base and
    // leaves the parent's child list first. Qt then does not delete it a second time.
    TextFrameHandles handles;
};

} // namespace

TEST(TextFrameHandles, ShownOnlyForOneSelectedVisibleUnlockedTextLayerNotBeingEdited)
{
    OverlayFixture f;
    MockupScene& scene = f.scene();
    // The fixture starts with the headline selected. From here one condition is broken at a time
    // and put back before the next, so each expectation tests a single reason.
    EXPECT_EQ(textFrameHandlesLayerID(*f.document, scene), f.headlineID);

    f.headline().isEditing.set(true);
    EXPECT_FALSE(textFrameHandlesLayerID(*f.document, scene));
    f.headline().isEditing.set(false);
    f.headline().isLocked.set(true);
    EXPECT_FALSE(textFrameHandlesLayerID(*f.document, scene));
    f.headline().isLocked.set(false);
    f.headline().isVisible.set(false);
    EXPECT_FALSE(textFrameHandlesLayerID(*f.document, scene));
    f.headline().isVisible.set(true);
    scene.isLocked.set(true);
    EXPECT_FALSE(textFrameHandlesLayerID(*f.document, scene));
    scene.isLocked.set(false);

    // Adds the device to the selection, so two layers are selected; the next step selects the
    // device alone, which is no text layer.
    f.document->toggleLayerSelection(*scene.findLayer(f.deviceID), scene);
    EXPECT_FALSE(textFrameHandlesLayerID(*f.document, scene));
    f.document->selectLayer(*scene.findLayer(f.deviceID), scene);
    EXPECT_FALSE(textFrameHandlesLayerID(*f.document, scene));
    f.document->selectLayer(*scene.findLayer(f.headlineID), scene);
    EXPECT_EQ(textFrameHandlesLayerID(*f.document, scene), f.headlineID);
}

TEST(TextFrameHandles, OnlyTheHandlesTakeTheMouse)
{
    HandlesFixture f;
    // The box's corner (110, 360) times the zoom of 0.25 gives (27.5, 90), and (1210, 640) gives
    // (302.5, 160).
    EXPECT_EQ(f.handles.handleCenter(0), QPointF(27.5, 90));
    EXPECT_EQ(f.handles.handleCenter(bottomRightHandle), QPointF(302.5, 160));
    EXPECT_TRUE(f.handles.toolTip().contains("Drag to resize the text box"));
    // childAt finds the widget that would get a press at that point; null means the artboard
    // itself would get it.
    EXPECT_EQ(f.artboard.childAt(QPoint(302, 160)), &f.handles);
    EXPECT_EQ(f.artboard.childAt(QPoint(311, 169)), &f.handles); // the padding is part of the handle
    EXPECT_EQ(f.artboard.childAt(QPoint(150, 125)), nullptr);   // inside the box: the layers underneath
    EXPECT_EQ(f.artboard.childAt(QPoint(5, 5)), nullptr);

    // Once the text is edited in place the handles step aside at once.
    f.headline().isEditing.set(true);
    drainEvents();
    EXPECT_TRUE(f.handles.frame().isNull());
    EXPECT_EQ(f.artboard.childAt(QPoint(302, 160)), nullptr);
    f.headline().isEditing.set(false);
    drainEvents();
    EXPECT_EQ(f.artboard.childAt(QPoint(302, 160)), &f.handles);
}

TEST(TextFrameHandles, DraggingTheRightHandleResizesTheHeadlineAsOneUndoStep)
{
    HandlesFixture f;
    const TextContent before = f.headline().content.get();

    // 50 points at zoom 0.25 are 200 scene pixels; the left edge stays at 110.
    f.dragHandle(rightHandle, QPoint(-50, 0));
    // 1100 - 200 = 900 wide. With the left edge fixed at 110 the centre moves to 110 + 450 = 560,
    // while the height and the vertical centre stay.
    EXPECT_EQ(f.headline().content.get().width, 900.0f);
    EXPECT_EQ(f.headline().content.get().height, 280.0f);
    EXPECT_EQ(f.headline().center.get(), glm::vec2(560, 500));
    EXPECT_EQ(f.headline().content.get().fontSize, before.fontSize);
    EXPECT_FALSE(f.handles.isDragging());
    // The right edge is now at 110 + 900 = 1010, and 1010 * 0.25 = 252.5.
    EXPECT_EQ(f.handles.handleCenter(rightHandle), QPointF(252.5, 125)); // the handles follow

    f.settle();
    // The several mouse moves of one drag must come out as one step, and undoing it has to restore
    // both the size and the centre.
    ASSERT_EQ(f.undo->undoCount(), 1u);
    f.undo->undo();
    EXPECT_EQ(f.headline().content.get(), before);
    EXPECT_EQ(f.headline().center.get(), glm::vec2(660, 500));

    // The same handles, matched by id, now work on the restored layer object.
    drainEvents();
    f.dragHandle(bottomRightHandle, QPoint(10, 10));
    // 10 points are 40 pixels on both axes. The top left corner stays at (110, 360), so the centre
    // becomes 110 + 570 = 680 and 360 + 160 = 520.
    EXPECT_EQ(f.headline().content.get().width, 1140.0f);
    EXPECT_EQ(f.headline().content.get().height, 320.0f);
    EXPECT_EQ(f.headline().center.get(), glm::vec2(680, 520));
}

TEST(TextFrameHandles, AtZoomOneHalfTheRightHandle100PointsLeftLeavesABox100PixelsWide)
{
    HandlesFixture f(0.5);
    setTextFrame(f.headline(), Rect(100, 400, 300, 200));
    // The handles have to follow the new box first, since dragHandle asks them where to press.
    drainEvents();
    f.dragHandle(rightHandle, QPoint(-100, 0));
    EXPECT_EQ(textLayerFrame(f.headline()), Rect(100, 400, 100, 200));

    // Past the left edge: exactly 20 pixels, never flipped.
    f.dragHandle(rightHandle, QPoint(-300, 0));
    // 300 points are 600 pixels, more than the 100 that are left, so the width stops at its
    // minimum of 20 and the left edge stays at 100.
    EXPECT_EQ(textLayerFrame(f.headline()), Rect(100, 400, 20, 200));
}

TEST(TextFrameHandles, AMovementBelowOnePointIsNoDrag)
{
    HandlesFixture f;
    // Press, moves and release all happen at one point, so neither the layer nor the undo history
    // may change.
    f.dragHandle(rightHandle, QPoint(0, 0));
    f.settle();
    EXPECT_EQ(f.headline().content.get().width, 1100.0f);
    EXPECT_EQ(f.undo->undoCount(), 0u);
}

TEST(TextFrameHandles, InAnotherModeTheFirstDragWaitsForTheConfirmationAndWritesNothing)
{
    HandlesFixture f;
    const UUID mode = f.enterSecondMode();
    // Taken after the mode is entered, so the comparison below counts just what the drag adds.
    const std::size_t steps = f.undo->undoCount();

    f.dragHandle(rightHandle, QPoint(-50, 0));
    f.settle();
    // The drag asks for a confirmation instead of writing: the width is unchanged, no fork exists
    // yet, and the pending request names the headline.
    EXPECT_EQ(f.headline().content.get().width, 1100.0f);
    EXPECT_FALSE(f.scene().hasFork(f.headlineID, mode));
    ASSERT_TRUE(f.document->pendingFork.get());
    EXPECT_EQ(f.document->pendingFork.get()->layerIDs, std::vector<UUID> { f.headlineID });
    EXPECT_EQ(f.undo->undoCount(), steps);

    // Confirmed: the next drag changes the customized copy; the base layout keeps its box.
    f.document->confirmPendingFork();
    f.settle();
    f.dragHandle(rightHandle, QPoint(-50, 0));
    // From here headline() gives the mode's own copy and baseHeadline() the shared layout, so the
    // two widths can differ.
    ASSERT_TRUE(f.scene().hasFork(f.headlineID, mode));
    EXPECT_EQ(f.headline().content.get().width, 900.0f);
    EXPECT_EQ(f.baseHeadline().content.get().width, 1100.0f);
    EXPECT_EQ(f.baseHeadline().center.get(), glm::vec2(660, 500));
}

TEST(TextFrameHandles, ADragKeepsItsHandlesUntilItEnds)
{
    HandlesFixture f;
    QWindow* window = f.artboard.windowHandle();
    const QPoint start = f.handles.handleCenter(rightHandle).toPoint();
    // Sent step by step rather than through dragHandle, because the selection has to change
    // between two moves.
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    QTest::mouseMove(window, start + QPoint(-10, 0));

    // Meanwhile the selection moves on (an assistant selects the device).
    f.document->selectLayer(*f.scene().findLayer(f.deviceID), f.scene());
    drainEvents();
    EXPECT_FALSE(f.handles.frame().isNull());
    QTest::mouseMove(window, start + QPoint(-20, 0));
    // The total of 20 points counts from the press: 1100 - 20 / 0.25 = 1020. The drag still writes
    // to the headline although the device is selected.
    EXPECT_EQ(f.headline().content.get().width, 1020.0f);

    QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(-20, 0));
    // No events are drained before this check: the handles must be gone as soon as the release has
    // been handled.
    EXPECT_TRUE(f.handles.frame().isNull());
    EXPECT_EQ(f.artboard.childAt(start), nullptr);
}
