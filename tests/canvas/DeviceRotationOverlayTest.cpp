/*
 * Sends mouse and key input to a device rotation overlay and checks the device's rotation and
 * depth, the selected ring, keyboard focus, undo and the customizing of a device in another mode.
 * The shared fixture stacks the overlay above a widget that counts presses, so a press that misses
 * the controls shows up in that count. Mouse input goes to the window, which lets Qt choose the
 * target by stacking order and mask. The controls write to the document, and the event queue is
 * drained before the result is checked. Sizes and placement are tested without widgets, through
 * static functions.
 */
#include "CanvasFixture.h"
#include "OverlayFixture.h"
#include "PressRecorder.h"
#include "canvas/DepthHandle.h"
#include "canvas/DeviceRotationOverlay.h"
#include "canvas/RotationGizmo.h"
#include "model/MockupDocument.h"
#include "platform/defaults/UserDefaults.h"
#include "support/TestSupport.h"
#include "ui/PanelPainting.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace tolvo;

namespace {

constexpr double zoom = 0.25;

// One scene of 1320 × 2868 pixels with its default device selected, on a stand-in artboard of the
// scene's size times the zoom: a widget below standing for the viewport, the overlay above it.
class RotationOverlayTest : public testing::Test {
protected:
    RotationOverlayTest()
    {
        UserDefaults::useFileForStandard(m_defaultsDir.path() / "defaults.ini");
        // Without animations the controls need no time to reach their final state. The setting
        // outlives the fixture, so the destructor turns it back on.
        setPanelAnimationsEnabled(false);
        deviceID = scene().baseLayers.peek()[0].id();
        // Face on, so the rings lie where the tests reach for them.
        device().transform.mutate([](DeviceTransform& transform) { transform.rotationDegrees = glm::vec3(0); });
        document->selectLayer(*scene().findLayer(deviceID), scene());
        artboard.resize(int(1320 * zoom), int(2868 * zoom));
        // Siblings stack in order of creation, so the overlay made after this widget lies above
        // it. The artboard owns both as their parent.
        below = new test::PressRecorder(&artboard);
        below->resize(artboard.size());
        overlay = new DeviceRotationOverlay(*document, scene().id, zoom, &artboard);
        artboard.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&artboard));
        test::drainEvents();
    }

    ~RotationOverlayTest() override { setPanelAnimationsEnabled(true); }

    MockupScene& scene() const { return *document->scenes.peek()[0]; }
    // Looked up anew on each call: once the device is customized in a second mode this finds that
    // mode's copy, while findBaseLayer() still gives the base layer.
    DeviceLayer& device() const { return *scene().findLayer(deviceID)->deviceLayer(); }
    glm::vec3 rotation() const { return device().transform.get().rotationDegrees; }
    RotationGizmo& gizmo() const { return *overlay->gizmo(); }
    DepthHandle& handle() const { return *overlay->depthHandle(); }
    // Null until show() has created the native window. Input sent here passes Qt's hit testing,
    // masks included, which input sent straight to a widget would skip.
    QWindow* window() const { return artboard.windowHandle(); }

    // A point of the gizmo's square, in artboard (window) coordinates; y up from the centre in
    // units of the ring radius.
    QPoint gizmoPoint(double x, double y) const
    {
        // The ring radius is 0.8 of half the square. With a diameter of 100, R is 50 and r is 40,
        // so (0, -0.5) lands at (50, 70) in the square; y is flipped because widget coordinates
        // grow downwards.
        const qreal R = gizmo().diameter() / 2, r = 0.8 * R;
        return gizmo().pos() + QPointF(R + r * x, R - r * y).toPoint();
    }
    // Face on, the roll ring is a full circle, hit here at 45 degrees, and the pitch ring is seen
    // edge-on as a vertical line through the centre. The disc point lies 0.64 of a radius out,
    // clear of the rings.
    QPoint onRoll() const { return gizmoPoint(std::sqrt(0.5), std::sqrt(0.5)); }
    QPoint onPitch() const { return gizmoPoint(0, -0.5); }
    QPoint onDisc() const { return gizmoPoint(-0.45, -0.45); }

    void click(QPoint point)
    {
        QTest::mouseClick(window(), Qt::LeftButton, {}, point);
        test::drainEvents();
    }
    // Needs at least one point in through, as the button is released at the last one. Draining
    // after each move lets the overlay react step by step.
    void drag(QPoint from, std::initializer_list<QPoint> through)
    {
        QTest::mousePress(window(), Qt::LeftButton, {}, from);
        for (QPoint point : through) {
            QTest::mouseMove(window(), point);
            test::drainEvents();
        }
        QTest::mouseRelease(window(), Qt::LeftButton, {}, *(through.end() - 1));
        test::drainEvents();
    }

    // Shows a second mode in which nothing is customized yet, asking before customizing.
    void enterSecondMode()
    {
        const UUID mode = document->addMode("Deutsch", std::nullopt, UUID()).id;
        document->modes->selectMode(mode);
        document->applyActiveMode();
        UserDefaults::standard().setBool(DefaultsKey::skipsForkConfirmation, false);
        test::drainEvents();
    }

    // Members are destroyed in reverse order: the artboard takes the overlay with it before the
    // document goes, and the defaults directory is removed last.
    test::TemporaryDirectory m_defaultsDir;
    std::shared_ptr<MockupDocument> document = std::make_shared<MockupDocument>();
    UUID deviceID;
    QWidget artboard;
    test::PressRecorder* below = nullptr;
    DeviceRotationOverlay* overlay = nullptr;
};

} // namespace

TEST(DeviceRotationOverlaySizes, GizmoFollowsTheDeviceWithinTheScene)
{
    // The scene is 1320 × 0.05 = 66 points wide here, less than the smallest gizmo of 72, so there
    // is none.
    EXPECT_FALSE(DeviceRotationOverlay::gizmoDiameter(400, 0.05, 1320));
    // The values fit 0.78 of the first argument on screen, capped at 0.85 of the scene's width and
    // held between 72 and 200. So 2000 × 0.07 × 0.78 = 109.2 is cut to 92.4 × 0.85 = 78.54, while
    // 1400 gives 76.44 uncut. At zoom 1, 400 would give 312 and is cut to 200.
    const auto small = DeviceRotationOverlay::gizmoDiameter(2000, 0.07, 1320);
    ASSERT_TRUE(small);
    EXPECT_NEAR(*small, 78.54, 1e-9);
    EXPECT_NEAR(*DeviceRotationOverlay::gizmoDiameter(1400, 0.07, 1320), 76.44, 1e-9);
    EXPECT_EQ(DeviceRotationOverlay::gizmoDiameter(50, 0.07, 1320), 72);
    EXPECT_EQ(DeviceRotationOverlay::gizmoDiameter(400, 1, 1320), 200);
    EXPECT_EQ(DeviceRotationOverlay::gizmoDiameter(50, 1, 1320), 72);
    // The handle takes 0.8 of the diameter but no less than 72, a limit that 90 × 0.8 meets
    // exactly.
    EXPECT_EQ(DeviceRotationOverlay::handleHeight(72), 72);
    EXPECT_EQ(DeviceRotationOverlay::handleHeight(90), 72);
    EXPECT_EQ(DeviceRotationOverlay::handleHeight(200), 160);
    EXPECT_FALSE(DeviceRotationOverlay::placement(std::nullopt, 400, 1, 1320));
    const auto placed = DeviceRotationOverlay::placement(Point { 660, 1434 }, 400, 0.5, 1320);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->gizmoCenter, QPointF(330, 717));
    EXPECT_EQ(placed->diameter, 156);
    // 78 is half the diameter, and 22 is the gap of 11 plus half the handle's width.
    EXPECT_EQ(placed->handleCenter, QPointF(330 + 78 + 22, 717));
}

TEST_F(RotationOverlayTest, ControlsSitOnTheSelectedDeviceAndGoWithTheSelection)
{
    ASSERT_TRUE(gizmo().isVisible());
    EXPECT_EQ(overlay->deviceID(), deviceID);
    EXPECT_GE(gizmo().diameter(), 72);
    EXPECT_NEAR(gizmo().geometry().center().x(), 660 * zoom, 1);
    EXPECT_NEAR(gizmo().geometry().center().y(), 1434 * zoom, 1);
    EXPECT_EQ(handle().geometry().left(), gizmo().geometry().right() + 1 + 11);

    // Too small on screen: nothing.
    overlay->setZoom(0.05);
    test::drainEvents();
    EXPECT_FALSE(gizmo().isVisible());
    overlay->setZoom(zoom);
    test::drainEvents();
    EXPECT_TRUE(gizmo().isVisible());

    // Behind the camera: nothing, not a gizmo in the scene's corner.
    device().transform.mutate([](DeviceTransform& transform) { transform.position.z = 6; });
    test::drainEvents();
    EXPECT_FALSE(gizmo().isVisible());
    EXPECT_EQ(QApplication::widgetAt(artboard.mapToGlobal(QPoint(2, 2))), below);
    device().transform.mutate([](DeviceTransform& transform) { transform.position.z = 0; });

    scene().isLocked.set(true);
    test::drainEvents();
    EXPECT_FALSE(gizmo().isVisible());
    scene().isLocked.set(false);
    document->select(scene().id, std::nullopt);
    test::drainEvents();
    EXPECT_FALSE(gizmo().isVisible());
}

TEST_F(RotationOverlayTest, RingClicksSelectAndClearAndClicksBesideReachTheLayerBelow)
{
    click(onRoll());
    EXPECT_EQ(gizmo().selectedAxis(), RotationAxis::roll);
    // The readout names the selected axis below the gizmo, and only while one is selected.
    EXPECT_GT(gizmo().readoutRect().top(), gizmo().diameter());
    click(onRoll());
    EXPECT_EQ(gizmo().selectedAxis(), std::nullopt);
    EXPECT_TRUE(gizmo().readoutRect().isEmpty());
    // Going straight from one ring to another moves the selection, and a click on the disc clears
    // it. These clicks must neither turn the device nor fall through to the widget below.
    click(onRoll());
    click(onPitch());
    EXPECT_EQ(gizmo().selectedAxis(), RotationAxis::pitch);
    click(onDisc());
    EXPECT_EQ(gizmo().selectedAxis(), std::nullopt);
    EXPECT_EQ(rotation(), glm::vec3(0));
    EXPECT_EQ(below->presses, 0);

    // The gizmo's square beyond its rings, and the handle's square beyond its capsule.
    click(gizmo().pos() + QPoint(3, 3));
    EXPECT_EQ(below->presses, 1);
    click(handle().pos() + QPoint(1, 1));
    EXPECT_EQ(below->presses, 2);
    click(handle().geometry().center());
    EXPECT_EQ(below->presses, 2);
}

TEST_F(RotationOverlayTest, DiscDragsOrbitAndRingDragsSelectAndTurn)
{
    const QPoint start = onDisc();
    // An orbit turns 0.75 degrees per point, so 40 points sideways make 30 degrees of yaw. It
    // leaves the ring selection empty.
    drag(start, { start + QPoint(20, 0), start + QPoint(40, 0) });
    EXPECT_NEAR(rotation().y, 30, 1e-3);
    EXPECT_EQ(gizmo().selectedAxis(), std::nullopt);
    // The hit shapes follow the turn once the drag is over: the pitch arrow moved with it.
    const auto rings = RotationGizmo::viewRings(rotation());
    const QPoint pitchArrow = RotationGizmo::arrowPoints(rings[axisIndex(RotationAxis::pitch)], gizmo().diameter())[6].toPoint();
    EXPECT_TRUE(gizmo().mask().contains(pitchArrow));
    EXPECT_EQ(gizmo().axisAt(pitchArrow), RotationAxis::pitch);
    // The overlay's mask uses the overlay's coordinates, hence the shift by the gizmo's position.
    // If it kept the old pose, a press on the moved arrow would go to the layer below.
    EXPECT_TRUE(overlay->mask().contains(pitchArrow + gizmo().pos()));

    // A clockwise dial on the face-on roll ring lowers roll.
    device().transform.mutate([](DeviceTransform& transform) { transform.rotationDegrees = glm::vec3(0); });
    test::drainEvents();
    // The path runs along the circle from 45 degrees over about 18 to -45, a quarter turn. The
    // tolerance of one degree covers the rounding of the points to whole pixels.
    drag(onRoll(), { gizmoPoint(0.9, 0.3), gizmoPoint(std::sqrt(0.5), -std::sqrt(0.5)) });
    EXPECT_NEAR(rotation().z, -90, 1);
    EXPECT_EQ(gizmo().selectedAxis(), RotationAxis::roll);
}

TEST_F(RotationOverlayTest, DepthDragsAndDoubleClickResets)
{
    // The press lands inside the knob, 9 points below its top and at the handle's middle. The drag
    // counts from the press, so 100 points up at 0.03 each give a depth of 3.
    const QPoint knob = handle().pos() + QPoint(11, int(DepthHandle::knobTop(0, handle().trackHeight()) + 9));
    QTest::mousePress(window(), Qt::LeftButton, {}, knob);
    QTest::mouseMove(window(), knob - QPoint(0, 50));
    test::drainEvents();
    EXPECT_TRUE(handle().isDragging());
    QTest::mouseMove(window(), knob - QPoint(0, 100));
    test::drainEvents();
    QTest::mouseRelease(window(), Qt::LeftButton, {}, knob - QPoint(0, 100));
    test::drainEvents();
    EXPECT_NEAR(device().transform.get().position.z, 3.0, 1e-5);
    EXPECT_FALSE(handle().isDragging());

    QTest::mouseDClick(window(), Qt::LeftButton, {}, handle().geometry().center());
    test::drainEvents();
    EXPECT_EQ(device().transform.get().position.z, 0);
}

TEST_F(RotationOverlayTest, TabMovesBetweenTheGizmoAndTheHandle)
{
    artboard.activateWindow();
    // A widget has keyboard focus only while its window is active, so the focus checks have to
    // wait for this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&artboard));
    gizmo().setFocus(Qt::MouseFocusReason);
    QTest::keyClick(&gizmo(), Qt::Key_Tab);
    EXPECT_TRUE(handle().hasFocus());
    QTest::keyClick(&handle(), Qt::Key_Backtab);
    EXPECT_TRUE(gizmo().hasFocus());
}

TEST_F(RotationOverlayTest, ClicksAndDragsLeaveTheKeyboardFocusWithTheViewport)
{
    artboard.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&artboard));
    // On a press Qt gives focus to a widget whose policy accepts clicks. If the gizmo or the
    // handle had such a policy, one of the presses here would take the keyboard from the widget
    // below.
    below->setFocusPolicy(Qt::ClickFocus);
    below->setFocus(Qt::MouseFocusReason);
    click(onRoll());
    click(onDisc());
    const QPoint start = onDisc();
    drag(start, { start + QPoint(20, 0) });
    const QPoint knob = handle().pos() + QPoint(11, int(DepthHandle::knobTop(0, handle().trackHeight()) + 9));
    drag(knob, { knob - QPoint(0, 20) });
    QTest::mouseDClick(window(), Qt::LeftButton, {}, handle().geometry().center());
    test::drainEvents();
    EXPECT_TRUE(below->hasFocus());
    EXPECT_FALSE(gizmo().hasFocus());
    EXPECT_FALSE(handle().hasFocus());
}

TEST_F(RotationOverlayTest, ArrowKeysOnAFocusedGizmoAndHandle)
{
    artboard.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&artboard));
    gizmo().setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(gizmo().hasFocus());
    // With no ring selected, Right adds 5 degrees of yaw; with pitch selected, Down takes 5 off
    // pitch. The yaw stays at 5, so a step changes one axis.
    QTest::keyClick(&gizmo(), Qt::Key_Right);
    test::drainEvents();
    EXPECT_EQ(rotation(), glm::vec3(0, 5, 0));
    click(onPitch());
    QTest::keyClick(&gizmo(), Qt::Key_Down);
    test::drainEvents();
    EXPECT_EQ(rotation(), glm::vec3(-5, 5, 0));

    handle().setFocus(Qt::TabFocusReason);
    QTest::keyClick(&handle(), Qt::Key_Up);
    test::drainEvents();
    EXPECT_FLOAT_EQ(device().transform.get().position.z, 0.1f);
}

TEST_F(RotationOverlayTest, InAnotherModeARingDragWaitsForTheConfirmation)
{
    enterSecondMode();
    ASSERT_TRUE(gizmo().isVisible());
    // The drag is held back, not applied: the rotation stays 0, and the document records which
    // layer waits for the answer.
    drag(onRoll(), { gizmoPoint(0.9, 0.3), gizmoPoint(std::sqrt(0.5), -std::sqrt(0.5)) });
    EXPECT_EQ(rotation(), glm::vec3(0));
    ASSERT_TRUE(document->pendingFork.get());
    EXPECT_EQ(document->pendingFork.get()->layerIDs, std::vector<UUID> { deviceID });
    EXPECT_FALSE(scene().hasFork(deviceID, document->modes->activeModeID.get()));

    document->confirmPendingFork();
    test::drainEvents();
    EXPECT_FALSE(document->pendingFork.get());
    // Confirming makes the copy but does not replay the drag that was held back. If it did, this
    // second quarter turn would end near -180.
    drag(onRoll(), { gizmoPoint(0.9, 0.3), gizmoPoint(std::sqrt(0.5), -std::sqrt(0.5)) });
    EXPECT_NEAR(rotation().z, -90, 1);
    EXPECT_EQ(scene().findBaseLayer(deviceID)->deviceLayer()->transform.get().rotationDegrees, glm::vec3(0));
}

TEST_F(RotationOverlayTest, AnotherDeviceResetsTheSelectedRing)
{
    document->addDeviceLayer();
    // The device just added is the selected layer, which is how the test gets hold of it.
    const SceneLayer second = *document->selectedLayer();
    document->selectLayer(*scene().findLayer(deviceID), scene());
    test::drainEvents();
    click(onRoll());
    ASSERT_EQ(gizmo().selectedAxis(), RotationAxis::roll);
    document->selectLayer(second, scene());
    test::drainEvents();
    EXPECT_EQ(overlay->deviceID(), second.id());
    EXPECT_EQ(gizmo().selectedAxis(), std::nullopt);
}

TEST(RotationOverlayOnCanvas, SitsInItsPlaceOnTheSelectedScenesArtboard)
{
    test::CanvasFixture canvas({ Point { 0, 0 } });
    MockupScene& scene = canvas.scene(0);
    canvas.document->selectLayer(scene.baseLayers.peek()[0], scene);
    test::drainEvents();
    ArtboardView* artboard = canvas.artboard(0);
    DeviceRotationOverlay* overlay = artboard->rotationOverlay();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->zoom(), artboard->zoom());
    EXPECT_EQ(overlay->geometry(), artboard->rect());
    ASSERT_TRUE(overlay->gizmo()->isVisible());
    // The overlay fills the artboard from its corner, so positions inside the overlay also serve
    // as artboard positions.
    EXPECT_EQ(artboard->childAt(overlay->gizmo()->geometry().center()), overlay->gizmo());
    // Beside the rings the pointer reaches what lies below the overlay.
    QWidget* beside = artboard->childAt(overlay->gizmo()->pos() + QPoint(2, 2));
    EXPECT_NE(beside, overlay);
    EXPECT_NE(beside, overlay->gizmo());
}

TEST(RotationOverlayUndo, OneDragIsOneUndoStepAndSkippingTheQuestionTurnsTheCopy)
{
    test::OverlayFixture fixture;
    fixture.document->selectLayer(*fixture.scene().findLayer(fixture.deviceID), fixture.scene());
    auto* overlay = new DeviceRotationOverlay(*fixture.document, fixture.scene().id, fixture.zoom, &fixture.artboard);
    fixture.artboard.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fixture.artboard));
    fixture.settle();
    const auto rotationOf = [&](const SceneLayer& layer) { return layer.deviceLayer()->transform.get().rotationDegrees; };
    // The fixture's own starting rotation is kept, so the checks compare with this value and not
    // with zero.
    const glm::vec3 before = rotationOf(*fixture.scene().findLayer(fixture.deviceID));

    const RotationGizmo& gizmo = *overlay->gizmo();
    const qreal R = gizmo.diameter() / 2;
    // Worked out once and used again after the undo and in the second mode, so it counts on the
    // gizmo keeping its place.
    const QPoint start = gizmo.pos() + QPointF(R - 0.3 * R, R + 0.3 * R).toPoint();
    QWindow* window = fixture.artboard.windowHandle();
    const auto dragDisc = [&] {
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        // Four moves, each drained, spread the drag over several updates, so a single undo step
        // shows that they are grouped.
        for (int step = 1; step <= 4; ++step) {
            QTest::mouseMove(window, start + QPoint(10 * step, 0));
            test::drainEvents();
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(40, 0));
        fixture.settle();
    };
    dragDisc();
    EXPECT_NE(rotationOf(*fixture.scene().findLayer(fixture.deviceID)), before);
    ASSERT_TRUE(fixture.undo->canUndo());
    fixture.undo->undo();
    fixture.settle();
    // One step takes back the whole drag and nothing before it: the headline is still there.
    EXPECT_EQ(rotationOf(*fixture.scene().findLayer(fixture.deviceID)), before);
    EXPECT_TRUE(fixture.scene().findLayer(fixture.headlineID));

    // In another mode, with the question turned off, the first write customizes the device and
    // the drag turns the copy; the base layer keeps its rotation.
    fixture.enterSecondMode();
    UserDefaults::standard().setBool(DefaultsKey::skipsForkConfirmation, true);
    fixture.settle();
    dragDisc();
    EXPECT_FALSE(fixture.document->pendingFork.get());
    EXPECT_TRUE(fixture.scene().hasFork(fixture.deviceID, fixture.document->modes->activeModeID.get()));
    EXPECT_NE(rotationOf(*fixture.scene().findLayer(fixture.deviceID)), before);
    EXPECT_EQ(rotationOf(*fixture.scene().findBaseLayer(fixture.deviceID)), before);
}
