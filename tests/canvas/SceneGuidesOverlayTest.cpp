/*
 * Drives the guide handles of a scene with real mouse and key events and checks what happens to
 * the guides in the model. Artboard builds one scene, its document and a window holding two
 * widgets of the same size: a recorder that counts presses, and above it the overlay under test.
 * Events enter through the window, so Qt decides whether a guide's handle or the recorder gets
 * them. The tests then read the guide positions and draggedGuideID from the scene, and the label
 * and handles from the overlay. Pending events are drained between a change and its check, since
 * the overlay follows the model through them.
 */
#include "PressRecorder.h"
#include "canvas/SceneGuidesOverlay.h"

#include "canvas/SceneGuideHandle.h"
#include "model/MockupDocument.h"
#include "support/TestSupport.h"
#include "ui/ApplicationStyle.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace tolvo;

namespace {

using test::PressRecorder;

// A scene's artboard at `zoom`, 40 points in from the window's corner, with the guides overlay
// over a stand-in for the viewport input.
struct Artboard {
    // The order of these members matters: the document is built from the scene, and the window is
    // destroyed before both, taking its child widgets with it while the document still exists.
    std::shared_ptr<MockupScene> scene;
    MockupDocument document;
    QWidget window;
    PressRecorder* below = nullptr;
    SceneGuidesOverlay* overlay = nullptr;
    static constexpr int inset = 40;

    Artboard(std::int64_t width, std::int64_t height, double zoom)
        : scene(std::make_shared<MockupScene>("Scene", Point { 0, 0 }))
        , document(MockupDocument::SceneList { scene })
    {
        scene->size.set(SceneSize { width, height });
        // The frame is in window points: a 400 by 600 scene at zoom 0.5 takes 200 by 300 of them.
        const QRect frame(inset, inset, int(width * zoom), int(height * zoom));
        window.resize(frame.width() + 2 * inset, frame.height() + 2 * inset);
        // Created before the overlay, so it lies beneath it among the window's children and gets
        // the presses the overlay lets through.
        below = new PressRecorder(&window);
        below->setGeometry(frame);
        overlay = new SceneGuidesOverlay(document, scene->id, zoom, &window);
        overlay->setGeometry(frame);
        // windowHandle() is null until the native window exists, so the mouse helpers below work
        // only after this.
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    UUID addGuide(SnapGuide::Axis axis, double position)
    {
        const auto guide = scene->addRulerGuide(axis, position);
        EXPECT_TRUE(guide);
        // Lets the overlay take up the new guide, so that its handle exists before a test presses
        // on it.
        test::drainEvents();
        return guide->id;
    }

    std::optional<double> position(const UUID& id) const
    {
        // A removed guide is no longer in the list, so nullopt is how the tests recognise a
        // removal.
        for (const SceneGuide& g : scene->rulerGuides.get()) {
            if (g.id == id)
                return g.position;
        }
        return std::nullopt;
    }

    // A point of the overlay in the window.
    QPoint at(QPoint overlayPoint) const { return overlayPoint + QPoint(inset, inset); }

    // Presses at `from` (overlay points) and moves by `delta` in steps, letting the overlay follow.
    void press(QPoint from) { QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, at(from)); }
    void moveBy(QPoint from, QPoint delta)
    {
        // Multiplying before dividing makes the last step land exactly on the full delta, whatever
        // the rounding of the steps before it.
        for (int step = 1; step <= 4; ++step) {
            QTest::mouseMove(window.windowHandle(), at(from + delta * step / 4));
            test::drainEvents();
        }
    }
    void release(QPoint where)
    {
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, at(where));
        test::drainEvents();
    }
    void drag(QPoint from, QPoint delta)
    {
        press(from);
        moveBy(from, delta);
        release(from + delta);
    }
};

} // namespace

TEST(SceneGuidesOverlay, DragMovesTheGuideByTheTranslationOverTheZoomWithItsLabel)
{
    Artboard board(400, 600, 0.5);
    // Scene position 100 is 50 overlay points at zoom 0.5, which is why the press below goes to y
    // = 50.
    const UUID id = board.addGuide(SnapGuide::Axis::horizontal, 100);
    ASSERT_NE(board.overlay->handle(id), nullptr);
    EXPECT_EQ(board.overlay->handle(id)->cursor().shape(), Qt::SplitVCursor);
    EXPECT_TRUE(board.overlay->labelRect().isEmpty());

    board.press({ 100, 50 });
    board.moveBy({ 100, 50 }, { 0, 50 });
    // The guide moves while the button is still down: 50 points / 0.5 = 100 scene units, and 100 +
    // 100 = 200.
    EXPECT_EQ(board.position(id), 200);
    EXPECT_EQ(board.scene->draggedGuideID.get(), id);
    EXPECT_EQ(board.overlay->draggedGuide(), id);
    const QRect label = board.overlay->labelRect();
    // The guide now lies at 200 * 0.5 = 100 points, and the label's top is 4 points below it.
    EXPECT_EQ(label.topLeft(), QPoint(4, 104));
    EXPECT_FALSE(label.isEmpty());
    // The label follows the guide.
    board.moveBy({ 100, 100 }, { 0, 10 });
    // The same press goes on, so the total of 60 points counts from where it began: 100 + 60 / 0.5
    // = 220.
    EXPECT_EQ(board.position(id), 220);
    EXPECT_EQ(board.overlay->labelRect().top(), 114);

    board.release({ 100, 110 });
    EXPECT_EQ(board.position(id), 220);
    EXPECT_EQ(board.scene->draggedGuideID.get(), std::nullopt);
    EXPECT_TRUE(board.overlay->labelRect().isEmpty());
    // The handle took the press, so the artboard beneath must not have seen it.
    EXPECT_EQ(board.below->presses, 0);
}

TEST(SceneGuidesOverlay, ReleasedOffTheSceneTheGuideGoesOnItsEdgeItStays)
{
    struct Case {
        SnapGuide::Axis axis;
        int delta;
        std::optional<double> kept;
    };
    // The guide starts at 100 at zoom 1, so each delta adds directly: 200 gives 300, which is
    // kept, and 201 gives 301, which is removed. Both ends of the range from 0 to the scene's size
    // belong to the scene.
    const Case cases[] = {
        { SnapGuide::Axis::horizontal, 201, std::nullopt }, // 301 below a 300-high scene
        { SnapGuide::Axis::horizontal, 200, 300 },          // exactly on the bottom edge
        { SnapGuide::Axis::horizontal, -101, std::nullopt },
        { SnapGuide::Axis::horizontal, -100, 0 },
        { SnapGuide::Axis::vertical, 301, std::nullopt }, // 401 right of a 400-wide scene
        { SnapGuide::Axis::vertical, 300, 400 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        Artboard board(400, 300, 1);
        const UUID other = board.addGuide(SnapGuide::Axis::vertical, 10);
        const UUID id = board.addGuide(c.axis, 100);
        const bool horizontal = c.axis == SnapGuide::Axis::horizontal;
        // The press has to hit the guide itself: y = 100 for a horizontal one and x = 100 for a
        // vertical one, away from the other guide at x = 10.
        const QPoint from = horizontal ? QPoint(200, 100) : QPoint(100, 150);
        board.drag(from, horizontal ? QPoint(0, c.delta) : QPoint(c.delta, 0));
        EXPECT_EQ(board.position(id), c.kept);
        // Removal goes by id, so a guide that took no part in the drag keeps its place.
        EXPECT_EQ(board.position(other), 10);
        EXPECT_EQ(board.scene->draggedGuideID.get(), std::nullopt);
    }
}

TEST(SceneGuidesOverlay, AGuideDraggedOffAndBackStaysWhereReleased)
{
    Artboard board(400, 300, 1);
    const UUID id = board.addGuide(SnapGuide::Axis::horizontal, 100);
    board.press({ 200, 100 });
    board.moveBy({ 200, 100 }, { 0, 250 });
    // Beyond the 300-high scene the guide still exists while the button is down; whether it goes
    // is decided at the release.
    EXPECT_EQ(board.position(id), 350);
    EXPECT_TRUE(board.overlay->labelRect().isEmpty()); // out of the scene: no label
    board.moveBy({ 200, 350 }, { 0, -170 });
    board.release({ 200, 180 });
    EXPECT_EQ(board.position(id), 180);
}

TEST(SceneGuidesOverlay, ATapIsNoDragAndClicksBesideGuidesReachTheArtboard)
{
    Artboard board(400, 300, 1);
    const UUID id = board.addGuide(SnapGuide::Axis::horizontal, 100);
    QTest::mouseClick(board.window.windowHandle(), Qt::LeftButton, {}, board.at({ 200, 100 }));
    test::drainEvents();
    EXPECT_EQ(board.scene->draggedGuideID.get(), std::nullopt);
    EXPECT_EQ(board.position(id), 100);
    // Even a press that moves nothing is taken by the handle, and it leaves draggedGuideID unset.
    EXPECT_EQ(board.below->presses, 0);
    // 20 points below the line is outside the handle's reach, so this click falls through to the
    // recorder.
    QTest::mouseClick(board.window.windowHandle(), Qt::LeftButton, {}, board.at({ 200, 120 }));
    EXPECT_EQ(board.below->presses, 1);
}

TEST(SceneGuidesOverlay, RemoveGuideFromTheContextMenuRemovesOnlyThatGuide)
{
    Artboard board(400, 300, 1);
    const UUID first = board.addGuide(SnapGuide::Axis::horizontal, 100);
    const UUID second = board.addGuide(SnapGuide::Axis::vertical, 50);
    const UUID third = board.addGuide(SnapGuide::Axis::horizontal, 200);

    // Right click.
    QTest::mouseClick(board.window.windowHandle(), Qt::RightButton, {}, board.at({ 200, 100 }));
    // The menu opens while events are processed, so the test waits for the popup instead of
    // expecting it right after the click.
    ASSERT_TRUE(test::spinUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->text(), "Remove Guide");
    EXPECT_TRUE(isDestructive(menu->actions().front()));
    // Down highlights the menu's one action and Return triggers it, as a keyboard user would.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    test::drainEvents();
    EXPECT_EQ(board.position(first), std::nullopt);
    EXPECT_EQ(board.position(second), 50);
    EXPECT_EQ(board.position(third), 200);
    // The handle has to go with its guide; otherwise it would keep taking input on an empty spot.
    EXPECT_EQ(board.overlay->handle(first), nullptr);

    // The Menu key on a guide focused by a click.
    QTest::mouseClick(board.window.windowHandle(), Qt::LeftButton, {}, board.at({ 100, 200 }));
    ASSERT_TRUE(board.overlay->handle(third)->hasFocus());
    // The key is sent to the window, so it reaches whichever widget has the focus, here the third
    // guide's handle.
    QTest::keyClick(board.window.windowHandle(), Qt::Key_Menu);
    ASSERT_TRUE(test::spinUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    test::drainEvents();
    EXPECT_EQ(board.position(third), std::nullopt);
    EXPECT_EQ(board.position(second), 50);
}

TEST(SceneGuidesOverlay, ALockedScenesGuidesAreDrawnButTakeNoInput)
{
    Artboard board(400, 300, 1);
    const UUID id = board.addGuide(SnapGuide::Axis::horizontal, 100);
    board.scene->isLocked.set(true);
    test::drainEvents();
    // With no handle in place there is nothing to take the mouse, so the drag and the right click
    // below pass through.
    EXPECT_EQ(board.overlay->handle(id), nullptr);

    board.drag({ 200, 100 }, { 0, 40 });
    EXPECT_EQ(board.position(id), 100);
    EXPECT_EQ(board.below->presses, 1);
    QTest::mouseClick(board.window.windowHandle(), Qt::RightButton, {}, board.at({ 200, 100 }));
    test::drainEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // The line still shows.
    const QImage picture = board.overlay->grab().toImage();
    // The grabbed image is in device pixels, so the logical point is scaled: at a ratio of 2 the
    // guide at y = 100 is read from row 200.
    const QColor pixel = picture.pixelColor(200 * picture.devicePixelRatio(), 100 * picture.devicePixelRatio());
    EXPECT_GT(pixel.alpha(), 0);
    EXPECT_GT(pixel.blue(), pixel.red());
}

TEST(SceneGuidesOverlay, ADragThatLosesItsReleaseEndsAsAReleaseWould)
{
    struct Case {
        const char* name;
        std::function<void(Artboard&)> interrupt;
    };
    // Lives outside the loop because the last case captures it by reference.
    QWidget elsewhere;
    const Case cases[] = {
        { "scene locked by an assistant", [](Artboard& b) { b.scene->isLocked.set(true); } },
        { "guides hidden", [](Artboard& b) { b.overlay->hide(); } },
        { "overlay taken away", [](Artboard& b) { delete b.overlay; b.overlay = nullptr; } },
        { "window deactivated", [&elsewhere](Artboard&) {
              elsewhere.show();
              elsewhere.activateWindow();
              EXPECT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
          } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Artboard board(400, 300, 1);
        board.window.activateWindow();
        // The window has to be active first, or the last case would have no activation to take
        // away.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&board.window));
        const UUID outside = board.addGuide(SnapGuide::Axis::horizontal, 100);
        board.press({ 200, 100 });
        // Takes the guide to 350 in a 300-high scene. An interruption that merely dropped the drag
        // would leave it there, so its absence below shows that the release logic ran.
        board.moveBy({ 200, 100 }, { 0, 250 });
        ASSERT_EQ(board.scene->draggedGuideID.get(), outside);
        c.interrupt(board);
        test::drainEvents();
        EXPECT_EQ(board.position(outside), std::nullopt);
        EXPECT_EQ(board.scene->draggedGuideID.get(), std::nullopt);
        // The simulated button is still down after the interruption; this late release lets the
        // next case start with it up.
        QTest::mouseRelease(board.window.windowHandle(), Qt::LeftButton, {}, board.at({ 200, 350 }));
        elsewhere.hide();
    }
}
