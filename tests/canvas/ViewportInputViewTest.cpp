/*
 * Sends mouse, wheel and key events to a ViewportInputView in a real window and checks what they
 * do to the selection, the layers, the undo history and the copied content. The tests work out
 * where to aim from the current layer frames in scene pixels, turn that into view points with
 * `at`, and read the outcome back from the document or from the view's own state queries. Many
 * gestures begin with a click that selects a layer, because what a drag, key or scroll does
 * depends on the selection.
 */
#include "ViewportFixture.h"
#include "canvas/CanvasPreferences.h"
#include "canvas/ViewportInputView.h"
#include "model/LayerProjection.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace tolvo {
namespace {

// One artboard point is four scene pixels.
constexpr double zoom = 0.25;

class ViewportInputViewTest : public testing::Test {
protected:
    test::ViewportProject project;
    // Declared after the project, so it is destroyed first: the input view it owns refers to the
    // document and must not outlive it.
    QMainWindow window;
    ViewportInputView* input = nullptr;

    void SetUp() override
    {
        // These preferences live in one shared object, so they are set before each test rather
        // than taken as an earlier one left them.
        CanvasPreferences::shared().setSnappingEnabled(true);
        CanvasPreferences::shared().setShowsSmartGuides(true);
        // The window takes ownership in setCentralWidget, so the pointer is not deleted here.
        input = new ViewportInputView(*project.document, project.scene(0)->id);
        // 330 by 717 points: the whole scene of 1320 by 2868 pixels at this zoom.
        input->setFixedSize(int(1320 * zoom), int(2868 * zoom));
        window.setCentralWidget(input);
        window.show();
        // Keyboard focus needs an active window; without this the check that a click gives the
        // view focus could fail.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Looked up on each call, since an undo replaces the scene objects and a kept reference would
    // go on showing the old one.
    MockupScene& scene() const { return *project.scene(0); }
    // Gives a layer's frame in scene pixels. A text has a frame of its own, while a device is
    // projected through a default camera onto the 1320 by 2868 scene, so its frame follows its
    // transform.
    Rect frame(const SceneLayer& layer) const
    {
        if (const TextLayer* text = layer.textLayer())
            return textLayerFrame(*text);
        return projectedDeviceFrame(*layer.deviceLayer(), StudioCamera {}, 1320, 2868);
    }
    Rect deviceFrame() const { return frame(scene().layers()[0]); }
    Rect headlineFrame() const { return frame(scene().layers()[1]); }
    // A point of the artboard over a scene point.
    static QPoint at(Point scenePoint) { return QPoint(int(std::lround(scenePoint.x * zoom)), int(std::lround(scenePoint.y * zoom))); }

    // Builds the event by hand so that the test chooses which buttons are held; passing
    // Qt::NoButton plays a pointer that returns after its release was lost. sendEvent delivers
    // before it returns, so the result can be checked on the next line.
    void move(QPoint to, Qt::MouseButtons buttons = Qt::LeftButton, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(QEvent::MouseMove, QPointF(to), QPointF(input->mapToGlobal(to)), Qt::NoButton, buttons, modifiers);
        QApplication::sendEvent(input, &event);
    }
    // Presses at `from`, moves in `steps` equal steps to `to` and releases there.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int steps = 4)
    {
        QTest::mousePress(input, Qt::LeftButton, modifiers, from);
        // Multiplying before dividing puts each stop on the nearest whole point and the last one
        // exactly on `to`: 5 points in 4 steps stop at 1, 3, 4 and 5.
        for (int step = 1; step <= steps; ++step)
            move(from + (to - from) * step / steps, Qt::LeftButton, modifiers);
        QTest::mouseRelease(input, Qt::LeftButton, modifiers, to);
    }
    std::unordered_set<UUID> selection() const { return project.document->selectedLayerIDs.get(); }
};

TEST_F(ViewportInputViewTest, ClickSelectsShiftClickTogglesAndEmptySpaceSelectsTheScene)
{
    const UUID device = project.device(0).id, headline = project.headline(0).id;
    QTest::mouseClick(input, Qt::LeftButton, {}, at(deviceFrame().center()));
    EXPECT_EQ(selection(), std::unordered_set<UUID> { device });
    EXPECT_TRUE(input->hasFocus());
    EXPECT_FALSE(input->hasPushedCursor());

    QTest::mouseClick(input, Qt::LeftButton, Qt::ShiftModifier, at(headlineFrame().center()));
    EXPECT_EQ(selection(), (std::unordered_set<UUID> { device, headline }));

    // A click on one of several selected layers narrows the selection only when released unmoved.
    QTest::mousePress(input, Qt::LeftButton, {}, at(headlineFrame().center()));
    // The press alone must keep both selected, since it could still become a drag of the two
    // together.
    EXPECT_EQ(selection().size(), 2u);
    QTest::mouseRelease(input, Qt::LeftButton, {}, at(headlineFrame().center()));
    EXPECT_EQ(selection(), std::unordered_set<UUID> { headline });

    // Shift-clicking one of two selected layers takes it out, and no drag starts.
    QTest::mouseClick(input, Qt::LeftButton, Qt::ShiftModifier, at(deviceFrame().center()));
    // The shift-click above put the device back in, so two layers are selected here. The press
    // itself takes the device out, before any release.
    QTest::mousePress(input, Qt::LeftButton, Qt::ShiftModifier, at(deviceFrame().center()));
    EXPECT_EQ(selection(), std::unordered_set<UUID> { headline });
    EXPECT_FALSE(input->isMoving());
    EXPECT_FALSE(input->hasPushedCursor());
    QTest::mouseRelease(input, Qt::LeftButton, Qt::ShiftModifier, at(deviceFrame().center()));

    // A press on empty space grabs the selection instead of clearing it.
    QTest::mousePress(input, Qt::LeftButton, {}, at({ 40, 2800 }));
    // Scene point (40, 2800) is view point (10, 700), away from both layers. The headline is still
    // selected, so the press starts a move of it from a distance.
    EXPECT_TRUE(input->isMoving());
    EXPECT_FALSE(input->isMarqueeing());
    QTest::mouseRelease(input, Qt::LeftButton, {}, at({ 40, 2800 }));
    EXPECT_EQ(selection(), std::unordered_set<UUID> { headline });

    // Without a selection it selects the scene and starts a marquee.
    project.document->select(scene().id, std::nullopt);
    QTest::mousePress(input, Qt::LeftButton, {}, at({ 40, 2800 }));
    EXPECT_TRUE(input->isMarqueeing());
    QTest::mouseRelease(input, Qt::LeftButton, {}, at({ 40, 2800 }));
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(project.document->selectedSceneID.get(), scene().id);
}

TEST_F(ViewportInputViewTest, AMarqueeSelectsWhatItTouchesAndReleasingClearsIt)
{
    // Starts from the other scene, so the check after the press shows that pressing in this view
    // selects the view's own scene.
    project.document->selectScene(*project.scene(1));
    const Rect headline = headlineFrame();
    QTest::mousePress(input, Qt::LeftButton, {}, at({ 4, 4 }));
    EXPECT_EQ(project.document->selectedSceneID.get(), scene().id);
    move(at({ headline.midX(), headline.midY() }));
    ASSERT_TRUE(scene().marquee.get());
    // The marquee runs from (4, 4) to the headline's centre and so covers only part of its frame;
    // touching is enough, enclosing is not needed.
    EXPECT_EQ(selection(), std::unordered_set<UUID> { project.headline(0).id });
    QTest::mouseRelease(input, Qt::LeftButton, {}, at({ headline.midX(), headline.midY() }));
    EXPECT_FALSE(scene().marquee.get());

    // A marquee that touches nothing leaves the scene selected with no layer.
    project.document->select(scene().id, std::nullopt);
    drag(at({ 4, 2700 }), at({ 40, 2860 }));
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(project.document->selectedSceneID.get(), scene().id);
}

TEST_F(ViewportInputViewTest, ADeviceDragSnapsToTheCentreUnlessCtrlIsHeldAndIsOneUndoStep)
{
    // Settles whatever building the project left pending, so that the count taken next is a firm
    // base for the comparison below.
    project.settle();
    const std::size_t steps = project.undoManager->undoCount();
    QTest::mouseClick(input, Qt::LeftButton, {}, at(deviceFrame().center()));
    const Rect start = deviceFrame();
    const DeviceTransform original = project.device(0).transform.get();
    // The snap check below only means something if the device starts at the middle of the 1320
    // pixel width, which is 660.
    ASSERT_NEAR(start.midX(), 660, 2);

    // 21 scene pixels off the centre: within 8 points (32 scene pixels), so it snaps back.
    const QPoint from = at(start.center());
    QTest::mousePress(input, Qt::LeftButton, {}, from);
    move(from + QPoint(3, 0));
    move(from + QPoint(5, 0));
    // Five points to the right are 20 scene pixels, so without the snap the middle would be near
    // 680.
    EXPECT_NEAR(deviceFrame().midX(), 660, 0.5);
    EXPECT_FALSE(scene().guides.get().empty());
    EXPECT_TRUE(input->hasPushedCursor());
    QTest::mouseRelease(input, Qt::LeftButton, {}, from + QPoint(5, 0));
    // The guides and the pushed cursor belong to the drag, and both must be gone once the button
    // is up.
    EXPECT_TRUE(scene().guides.get().empty());
    EXPECT_FALSE(input->hasPushedCursor());
    // The selection click and the drag's moves are one undo step.
    project.settle();
    // settle moves the manual clock on by a second, which ends the burst of edits; counting before
    // that could miss the step.
    EXPECT_EQ(project.undoManager->undoCount(), steps + 1);
    project.undoManager->undo();
    EXPECT_EQ(project.device(0).transform.get(), original);

    // With Ctrl a layer follows the pointer: 5 points are 20 scene pixels.
    QTest::mouseClick(input, Qt::LeftButton, {}, at(headlineFrame().center()));
    const QPoint headline = at(headlineFrame().center());
    // A Ctrl-drag of a single selected device rolls it instead of moving it, so free movement is
    // checked on the headline.
    drag(headline, headline + QPoint(5, 0), Qt::ControlModifier);
    EXPECT_FLOAT_EQ(project.headline(0).center.get().x, 680);
    // Snapping is active again here, but 700 is 40 scene pixels from the centre at 660, beyond the
    // reach of 32, so the headline is not pulled back.
    drag(headline + QPoint(5, 0), headline + QPoint(10, 0));
    EXPECT_FLOAT_EQ(project.headline(0).center.get().x, 700);
}

TEST_F(ViewportInputViewTest, ADragThatLosesItsReleaseEndsAsReleased)
{
    QTest::mouseClick(input, Qt::LeftButton, {}, at(deviceFrame().center()));
    const QPoint from = at(deviceFrame().center());
    QTest::mousePress(input, Qt::LeftButton, {}, from);
    move(from + QPoint(5, 0));
    // The cursor and the guides must be there before the release is lost; otherwise the later
    // checks that they are gone would prove nothing.
    ASSERT_TRUE(input->hasPushedCursor());
    ASSERT_FALSE(scene().guides.get().empty());
    EXPECT_TRUE(QGuiApplication::overrideCursor());

    // The pointer comes back with no button held: the release went to another window.
    move(from + QPoint(6, 0), Qt::NoButton);
    EXPECT_FALSE(input->hasPushedCursor());
    EXPECT_FALSE(input->isMoving());
    // An override cursor applies to the whole application, so one left behind would show over its
    // other windows too.
    EXPECT_FALSE(QGuiApplication::overrideCursor());
    EXPECT_TRUE(scene().guides.get().empty());

    // A marquee cut short by the window going away.
    project.document->select(scene().id, std::nullopt);
    QTest::mousePress(input, Qt::LeftButton, {}, at({ 40, 2700 }));
    move(at({ 400, 2800 }));
    ASSERT_TRUE(scene().marquee.get());
    // Hiding brings no mouse release, so the view has to end the marquee on its own.
    input->hide();
    EXPECT_FALSE(scene().marquee.get());
    EXPECT_FALSE(input->isMarqueeing());
}

TEST_F(ViewportInputViewTest, AltDragBy100PointsTurnsTheDevice45Degrees)
{
    QTest::mouseClick(input, Qt::LeftButton, {}, at(deviceFrame().center()));
    const glm::vec3 before = project.device(0).transform.get().rotationDegrees;
    // Starts 50 points left of the centre, so the drag of 100 points ends 50 points right of it.
    const QPoint from = at(deviceFrame().center()) - QPoint(50, 0);
    drag(from, from + QPoint(100, 0), Qt::AltModifier, 5);
    const glm::vec3 after = project.device(0).transform.get().rotationDegrees;
    // 45 degrees over 100 points is 0.45 degrees a point. The pointer moves only sideways, so the
    // tilt around x must stay as it was.
    EXPECT_NEAR(after.y, before.y + 45, 1e-3);
    EXPECT_NEAR(after.x, before.x, 1e-3);
    // Turning does not move it.
    EXPECT_EQ(project.device(0).transform.get().position, glm::vec3(0));

    // Ctrl-dragging a single device rolls it the other way.
    drag(from, from + QPoint(100, 0), Qt::ControlModifier, 5);
    // Unlike the turn above, this compares with a fixed angle, so it also relies on the device
    // having no roll before the drag.
    EXPECT_NEAR(project.device(0).transform.get().rotationDegrees.z, -45, 1e-3);
}

TEST_F(ViewportInputViewTest, DoubleClicksResetADeviceAndEditAText)
{
    DeviceTransform moved;
    moved.position = { 0.5f, 0.2f, 1 };
    project.device(0).transform.set(moved);
    // The frame is read after the transform is set, so the double click lands where the device is
    // now.
    QTest::mouseDClick(input, Qt::LeftButton, {}, at(deviceFrame().center()));
    EXPECT_EQ(project.device(0).transform.get().position, glm::vec3(0));
    // A reset brings back the resting pose, turned by -6 and -22 degrees, and not a rotation of
    // zero.
    EXPECT_EQ(project.device(0).transform.get().rotationDegrees, glm::vec3(-6, -22, 0));

    QTest::mouseDClick(input, Qt::LeftButton, {}, at(headlineFrame().center()));
    EXPECT_TRUE(project.headline(0).isEditing.get());
    // The double click must not leave a drag's cursor behind over the text being edited.
    EXPECT_FALSE(input->hasPushedCursor());
    // The next press anywhere in the scene ends the edit.
    QTest::mouseClick(input, Qt::LeftButton, {}, at({ 40, 2800 }));
    EXPECT_FALSE(project.headline(0).isEditing.get());
}

TEST_F(ViewportInputViewTest, InAnotherModeWithConfirmationOnADragWritesNothingAndAsksOnce)
{
    const DataMode german = project.document->addMode("German", std::nullopt, UUID());
    project.document->modes->activeModeID.set(german.id);
    // The active id is set first, because this call takes no mode and goes by the one that is
    // active.
    project.document->applyActiveMode();
    QTest::mouseClick(input, Qt::LeftButton, {}, at(deviceFrame().center()));
    const DeviceTransform before = project.device(0).transform.get();

    const QPoint from = at(deviceFrame().center());
    // 40 by 20 points are 160 by 80 scene pixels, well past the snapping reach of 32, so an
    // unchanged transform below cannot be the work of a snap.
    drag(from, from + QPoint(40, 20));
    EXPECT_EQ(project.device(0).transform.get(), before);
    EXPECT_FALSE(scene().hasFork(project.device(0).id, german.id));
    // Kept as a copy, so that its id can be compared with the pending request after the second
    // attempt.
    const std::optional<ForkRequest> request = project.document->pendingFork.get();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->layerIDs, std::vector<UUID> { project.device(0).id });
    EXPECT_FALSE(input->hasPushedCursor());
    // A second attempt while the question is open neither writes nor replaces the request.
    drag(from, from + QPoint(40, 20));
    EXPECT_EQ(project.document->pendingFork.get()->id, request->id);
    EXPECT_EQ(project.device(0).transform.get(), before);
}

TEST_F(ViewportInputViewTest, AltScrollMovesSelectedDevicesInDepthAndOtherScrollsPassOn)
{
    QTest::mouseClick(input, Qt::LeftButton, {}, at(deviceFrame().center()));
    // The event is placed at (10, 10), which is scene point (40, 40) and off the device, so a
    // change in depth shows that the scroll acts on the selection and not on what lies under the
    // pointer. The result tells whether the event was used; an ignored one goes on to the parent
    // widgets.
    auto wheel = [&](QPoint pixels, QPoint angle, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(QPointF(10, 10), QPointF(input->mapToGlobal(QPoint(10, 10))), pixels, angle, Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(input, &event);
        return event.isAccepted();
    };
    EXPECT_TRUE(wheel({}, { 0, 120 }, Qt::AltModifier));
    // An angle of 120 is one notch of a common wheel, and it moves the device by 0.08.
    EXPECT_NEAR(project.device(0).transform.get().position.z, 0.08, 1e-6);
    // X11 turns the wheel into a horizontal one while Alt is held.
    EXPECT_TRUE(wheel({}, { 120, 0 }, Qt::AltModifier));
    EXPECT_NEAR(project.device(0).transform.get().position.z, 0.16, 1e-6);
    EXPECT_TRUE(wheel({ 0, 1 }, { 0, 120 }, Qt::AltModifier));
    // Both deltas are given and the pixel one wins: one pixel adds 0.004 to 0.16, where the angle
    // would have led to 0.24.
    EXPECT_NEAR(project.device(0).transform.get().position.z, 0.164, 1e-6);
    EXPECT_FALSE(wheel({}, { 0, 120 }, Qt::NoModifier));
    EXPECT_NEAR(project.device(0).transform.get().position.z, 0.164, 1e-6);
}

TEST_F(ViewportInputViewTest, KeysNudgeDeleteAndDeselectBesideTheMenusShortcuts)
{
    QTest::mouseClick(input, Qt::LeftButton, {}, at(headlineFrame().center()));
    const glm::vec2 center = project.headline(0).center.get();
    QTest::keyClick(input, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(input, Qt::Key_Up);
    // Shift makes a nudge 10 units instead of 1, and y grows downwards, so Up subtracts.
    EXPECT_EQ(project.headline(0).center.get(), center + glm::vec2(10, -1));
    // Alt+arrow is no nudge.
    QTest::keyClick(input, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(project.headline(0).center.get(), center + glm::vec2(10, -1));

    QTest::keyClick(input, Qt::Key_Escape);
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(project.document->selectedSceneID.get(), scene().id);

    // Escape cleared the selection, so the headline is picked again to give Backspace a layer to
    // delete.
    QTest::mouseClick(input, Qt::LeftButton, {}, at(headlineFrame().center()));
    QTest::keyClick(input, Qt::Key_Backspace);
    EXPECT_EQ(scene().layers().size(), 1u);
}

TEST_F(ViewportInputViewTest, CopyCutAndPasteKeysActHereAndLeaveTheWindowsActionsQuiet)
{
    auto* copyAction = new QAction(&window);
    copyAction->setShortcut(QKeySequence::Copy);
    window.addAction(copyAction);
    QSignalSpy triggered(copyAction, &QAction::triggered);

    QTest::mouseClick(input, Qt::LeftButton, {}, at(headlineFrame().center()));
    QTest::keyClick(input, Qt::Key_C, Qt::ControlModifier);
    // The window has a copy shortcut of its own, which would fire if the view did not claim the
    // key first.
    EXPECT_EQ(triggered.count(), 0);
    EXPECT_TRUE(input->canPerformEditCommand(EditCommand::paste));

    QTest::keyClick(input, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(scene().layers().size(), 1u);
    QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(scene().layers().size(), 2u);
    // The pasted layer comes after the device in the list, and it becomes the whole selection.
    EXPECT_TRUE(scene().layers()[1].textLayer());
    EXPECT_EQ(selection(), std::unordered_set<UUID> { scene().layers()[1].id() });

    QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selection().size(), 2u);
}

TEST_F(ViewportInputViewTest, CutInAnotherModeChangesNothingAndPasteLandsInTheSelectedScene)
{
    QTest::mouseClick(input, Qt::LeftButton, {}, at(headlineFrame().center()));
    // Fills the clipboard before the mode changes; the pastes further down need a layer to insert.
    input->performEditCommand(EditCommand::copy);
    const DataMode german = project.document->addMode("German", std::nullopt, UUID());
    project.document->modes->activeModeID.set(german.id);
    project.document->applyActiveMode();
    // Cut is on offer in the other mode too, yet carrying it out leaves both layers in place.
    EXPECT_TRUE(input->canPerformEditCommand(EditCommand::cut));
    input->performEditCommand(EditCommand::cut);
    EXPECT_EQ(scene().layers().size(), 2u);

    project.document->modes->activeModeID.set(project.document->modes->modes.get().front().id);
    project.document->applyActiveMode();
    // The keys of another scene's view paste where the selection is, as a row's click leaves it.
    ViewportInputView other(*project.document, project.scene(1)->id);
    // This view belongs to scene 1 and is not even shown, yet the paste goes to scene 0, where the
    // selection is: 2 layers become 3.
    other.performEditCommand(EditCommand::paste);
    EXPECT_EQ(project.document->selectedSceneID.get(), scene().id);
    EXPECT_EQ(scene().layers().size(), 3u);
    project.document->selectScene(*project.scene(1));
    // The other way round: the view of scene 0 pastes into the selected scene 1, which also goes
    // from 2 layers to 3.
    input->performEditCommand(EditCommand::paste);
    EXPECT_EQ(project.document->selectedSceneID.get(), project.scene(1)->id);
    EXPECT_EQ(project.scene(1)->layers().size(), 3u);

    // A locked scene takes no paste and no Select All.
    project.scene(1)->isLocked.set(true);
    // The view asked here belongs to scene 0, which is not locked; the lock of the selected scene
    // is what counts.
    EXPECT_FALSE(input->canPerformEditCommand(EditCommand::paste));
    EXPECT_FALSE(input->canPerformEditCommand(EditCommand::selectAll));
}

} // namespace
} // namespace tolvo
