#include "app/DocumentController.h"
#include "app/ProjectWindow.h"
#include "canvas/ArtboardView.h"
#include "canvas/CanvasCamera.h"
#include "canvas/CanvasPreferences.h"
#include "canvas/CanvasRulersView.h"
#include "canvas/CanvasView.h"
#include "canvas/DepthHandle.h"
#include "canvas/DeviceRotationOverlay.h"
#include "canvas/RotationGizmo.h"
#include "canvas/SceneGuideHandle.h"
#include "canvas/SceneGuidesOverlay.h"
#include "model/DeviceLayer.h"
#include "model/LayerProjection.h"
#include "model/MockupDocument.h"
#include "model/TextLayer.h"
#include "persistence/DocumentHistory.h"
#include "persistence/DocumentSnapshot.h"
#include "persistence/TolvoPackage.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/document/PackageWriter.h"
#include "platform/document/UndoManager.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace tolvo;
namespace fs = std::filesystem;

namespace {

QPoint inCanvas(const ProjectWindow& window, Point canvasPoint)
{
    const Point p = window.camera().canvasToView(canvasPoint);
    const QPoint local(int(std::lround(p.x)), int(std::lround(p.y)));
    return window.canvas()->mapTo(window.canvas()->window(), local);
}

// A press at the first point, moves through the others, a release at the last.
void drag(QWindow* window, QPoint from, const std::vector<QPoint>& through)
{
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    for (QPoint point : through) {
        QTest::mouseMove(window, point);
        test::drainEvents();
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, through.back());
    test::drainEvents();
}

void drag(QWindow* window, QPoint from, QPoint to)
{
    std::vector<QPoint> through;
    for (int step = 1; step <= 4; ++step)
        through.push_back(from + (to - from) * step / 4);
    drag(window, from, through);
}

// The undo history gathers the changes of one gesture into one step once they settle.
bool settled(const ProjectWindow& window)
{
    return test::spinUntil([&] { return !window.history()->isBurstOpen(); });
}

// A point of the roll ring, in the gizmo's own coordinates, where the gizmo takes it for roll.
std::optional<QPointF> pointOnRollRing(const RotationGizmo& gizmo)
{
    const auto ring = RotationGizmo::viewRings(gizmo.rotation())[axisIndex(RotationAxis::roll)];
    for (const glm::vec3& point : ring) {
        const QPointF onScreen = RotationGizmo::screenPoint(point, gizmo.diameter()).toPoint();
        if (gizmo.axisAt(onScreen) == RotationAxis::roll)
            return onScreen;
    }
    return std::nullopt;
}

} // namespace

// In the project window with rulers shown: a guide dragged out of the ruler and moved, a text
// dragged until its edge snaps to it, the device turned with a ring and pushed back with the
// depth handle, all with the pointer, then fine-tuned with the arrow keys; saved and reopened,
// the project is as it was left.
TEST(CanvasProjectEndToEnd, GuideSnapRingAndDepthAreSavedAndReopenedAsLeft)
{
    test::TemporaryDirectory temp;
    UserDefaults::useFileForStandard(temp.path() / "defaults.ini");
    // The shared preferences are read once per process, perhaps by an earlier test: the toggles
    // are set as the View menu sets them.
    CanvasPreferences& preferences = CanvasPreferences::shared();
    preferences.setShowsRulers(true);
    preferences.setSnappingEnabled(true);
    preferences.setShowsSmartGuides(true);
    preferences.setShowsGuides(true);
    const fs::path path = temp.path() / "Launch.tolvo";
    // The project as first written; what the flow changes is applied to it at the end.
    MockupDocument initial;
    MockupScene& initialScene = *initial.scenes.get().front();
    const UUID sceneID = initialScene.id;
    const UUID deviceID = initialScene.baseLayers.get().front().id();
    const UUID textID;
    TextContent content;
    content.text = "Ship faster";
    content.width = 1100;
    content.height = 280;
    initial.addLayer(SceneLayer(std::make_shared<TextLayer>(textID, content, glm::vec2(660, 500))), initialScene);
    writePackage(TolvoPackage::fromDocument(initial).makeFileWrapper(), path);
    const DeviceTransform initialTransform = initialScene.findLayer(deviceID)->deviceLayer()->transform.get();

    SceneGuide guideLeft;
    glm::vec2 textCenterLeft;
    DeviceTransform transformLeft;
    DocumentRecord recordLeft;
    {
        DocumentController controller;
        QPointer<ProjectWindow> window = controller.openDocument(path);
        ASSERT_TRUE(window);
        window->resize(1200, 800);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        test::drainEvents();
        ASSERT_TRUE(window->canvas()->rulers()->isVisible());
        MockupDocument& document = *window->document();
        const auto scene = [&] { return document.scene(sceneID); };
        const auto text = [&] { return scene()->findLayer(textID)->textLayer(); };
        const auto device = [&] { return scene()->findLayer(deviceID)->deviceLayer(); };
        QWindow* windowHandle = window->windowHandle();

        // A guide out of the top ruler onto the scene, then moved down.
        const QPoint ruler = window->canvas()->mapTo(window, QPoint(window->canvas()->width() / 2, 10));
        drag(windowHandle, ruler, inCanvas(*window, { 300, 900 }));
        ASSERT_EQ(scene()->rulerGuides.get().size(), 1u);
        const SceneGuide added = scene()->rulerGuides.get().front();
        EXPECT_EQ(added.axis, SnapGuide::Axis::horizontal);
        const QPoint onGuide = inCanvas(*window, { 600, added.position });
        drag(windowHandle, onGuide, onGuide + QPoint(0, 30));
        guideLeft = scene()->rulerGuides.get().front();
        EXPECT_EQ(guideLeft.id, added.id);
        EXPECT_GT(guideLeft.position, added.position + 50);
        EXPECT_EQ(guideLeft.position, std::round(guideLeft.position));

        // The text pressed and dragged down through the input view until its bottom edge comes
        // within a few points of the guide, where it snaps onto it.
        const double zoom = window->camera().zoom();
        const Rect textFrame = textLayerFrame(*text());
        const QPoint textPress = inCanvas(*window, { textFrame.midX(), textFrame.midY() });
        const int towardGuide = int(std::lround((guideLeft.position - textFrame.maxY()) * zoom)) + 3;
        drag(windowHandle, textPress, textPress + QPoint(0, towardGuide));
        EXPECT_EQ(document.selectedLayerIDs.get(), std::unordered_set<UUID> { textID });
        EXPECT_EQ(textLayerFrame(*text()).maxY(), guideLeft.position);
        EXPECT_EQ(textLayerFrame(*text()).midX(), textFrame.midX());
        EXPECT_TRUE(scene()->guides.get().empty());
        textCenterLeft = text()->center.get();

        // A click on the device selects it and brings up its controls.
        QTest::mouseClick(windowHandle, Qt::LeftButton, {}, inCanvas(*window, { 660, 1900 }));
        test::drainEvents();
        ASSERT_EQ(document.selectedLayerIDs.get(), std::unordered_set<UUID> { deviceID });
        ArtboardView* artboard = window->canvas()->artboard(sceneID);
        ASSERT_TRUE(artboard);
        DeviceRotationOverlay* overlay = artboard->rotationOverlay();
        ASSERT_TRUE(test::spinUntil([&] { return overlay->gizmo()->isVisible(); }));
        RotationGizmo& gizmo = *overlay->gizmo();
        ASSERT_TRUE(settled(*window));

        // A quarter turn clockwise along the roll ring, which faces the viewer: a dial that lowers
        // roll by the angle swept and leaves pitch and yaw.
        const std::optional<QPointF> onRing = pointOnRollRing(gizmo);
        ASSERT_TRUE(onRing);
        const QPointF centre(gizmo.diameter() / 2, gizmo.diameter() / 2);
        const QPointF arm = *onRing - centre;
        std::vector<QPoint> around;
        for (int step = 1; step <= 6; ++step) {
            const double angle = std::numbers::pi / 2 * step / 6;
            const QPointF turned(arm.x() * std::cos(angle) - arm.y() * std::sin(angle),
                arm.x() * std::sin(angle) + arm.y() * std::cos(angle));
            around.push_back(gizmo.mapTo(window, (centre + turned).toPoint()));
        }
        const QPointF end = gizmo.mapFrom(window, around.back()) - centre;
        const double swept = (std::atan2(end.y(), end.x()) - std::atan2(arm.y(), arm.x())) * 180 / std::numbers::pi;
        drag(windowHandle, gizmo.mapTo(window, onRing->toPoint()), around);
        const glm::vec3 turned = device()->transform.get().rotationDegrees;
        EXPECT_EQ(gizmo.selectedAxis(), RotationAxis::roll);
        EXPECT_NEAR(turned.z, initialTransform.rotationDegrees.z - swept, 0.01);
        EXPECT_NEAR(turned.x, initialTransform.rotationDegrees.x, 0.01);
        EXPECT_NEAR(turned.y, initialTransform.rotationDegrees.y, 0.01);
        EXPECT_EQ(device()->transform.get().position, initialTransform.position);

        // The whole ring drag is one undo step, and the text's move is not part of it.
        ASSERT_TRUE(settled(*window));
        window->undoManager()->undo();
        test::drainEvents();
        EXPECT_EQ(device()->transform.get(), initialTransform);
        EXPECT_EQ(text()->center.get(), textCenterLeft);
        window->undoManager()->redo();
        test::drainEvents();
        EXPECT_EQ(device()->transform.get().rotationDegrees, turned);
        ASSERT_TRUE(settled(*window));

        // The depth knob dragged 50 points down pushes the device back.
        ASSERT_TRUE(test::spinUntil([&] { return overlay->depthHandle()->isVisible(); }));
        DepthHandle& depth = *overlay->depthHandle();
        const float depthBefore = device()->transform.get().position.z;
        const QPoint knob = depth.mapTo(window, QPoint(11, int(DepthHandle::knobTop(depthBefore, depth.trackHeight()) + 9)));
        QWidget* focusBefore = QApplication::focusWidget();
        drag(windowHandle, knob, knob + QPoint(0, 50));
        // The drag leaves the keyboard where it was.
        EXPECT_EQ(QApplication::focusWidget(), focusBefore);
        const DeviceTransform pushed = device()->transform.get();
        EXPECT_EQ(pushed.position.z, DepthHandle::draggedDepth(depthBefore, 50));
        EXPECT_LT(pushed.position.z, depthBefore);
        EXPECT_EQ(pushed.rotationDegrees, turned);

        // The arrow keys go to a control given the focus from the keyboard, past the window's
        // shortcuts, and never nudge: the handle takes a tenth, then (Shift-Tab) the gizmo five
        // degrees on its selected ring.
        depth.setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), &depth);
        QTest::keyClick(windowHandle, Qt::Key_Up);
        QTest::keyClick(windowHandle, Qt::Key_Backtab);
        ASSERT_EQ(QApplication::focusWidget(), &gizmo);
        QTest::keyClick(windowHandle, Qt::Key_Right);
        test::drainEvents();
        transformLeft = device()->transform.get();
        EXPECT_EQ(transformLeft.position, glm::vec3(pushed.position.x, pushed.position.y, DepthHandle::adjustedDepth(pushed.position.z, 1)));
        EXPECT_EQ(transformLeft.rotationDegrees, RotationGizmo::adjustedRotation(turned, RotationAxis::roll, 1));

        EXPECT_FALSE(window->save());
        recordLeft = makeRecord(document);
        window->close();
        EXPECT_TRUE(test::spinUntil([&] { return window.isNull(); }));
    }

    DocumentController controller;
    QPointer<ProjectWindow> reopened = controller.openDocument(path);
    ASSERT_TRUE(reopened);
    MockupScene& scene = *reopened->document()->scene(sceneID);
    EXPECT_EQ(scene.rulerGuides.get(), std::vector<SceneGuide> { guideLeft });
    EXPECT_EQ(scene.findLayer(textID)->textLayer()->center.get(), textCenterLeft);
    EXPECT_EQ(scene.findLayer(deviceID)->deviceLayer()->transform.get(), transformLeft);
    EXPECT_EQ(makeRecord(*reopened->document()), recordLeft);
    // The reopened window shows the guide where it was left.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(reopened));
    test::drainEvents();
    const ArtboardView* artboard = reopened->canvas()->artboard(sceneID);
    ASSERT_TRUE(artboard);
    const QWidget* guideHandle = artboard->guidesOverlay()->handle(guideLeft.id);
    ASSERT_TRUE(guideHandle);
    EXPECT_TRUE(guideHandle->isVisible());
    EXPECT_NEAR(guideHandle->geometry().center().y(), guideLeft.position * artboard->zoom(), 4);

    // Nothing else changed: the first project with these three edits is the project reopened.
    initialScene.rulerGuides.set({ guideLeft });
    initialScene.findLayer(textID)->textLayer()->center.set(textCenterLeft);
    initialScene.findLayer(deviceID)->deviceLayer()->transform.set(transformLeft);
    EXPECT_EQ(makeRecord(initial), recordLeft);
    reopened->close();
    EXPECT_TRUE(test::spinUntil([&] { return reopened.isNull(); }));
}
