#include "CanvasFixture.h"

#include "canvas/CanvasEventCapture.h"
#include "model/LayerClipboard.h"

#include <QAction>
#include <QClipboard>
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QNativeGestureEvent>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace tolvo;

namespace {

// A window with the canvas beside a text field, and an Edit action on Ctrl+C as the menu has.
struct CaptureWindow {
    CaptureWindow()
    {
        MockupDocument::SceneList scenes { std::make_shared<MockupScene>("One", Point { 0, 0 }),
            std::make_shared<MockupScene>("Two", Point { 1500, 0 }) };
        document = std::make_shared<MockupDocument>(scenes);
        auto* layout = new QHBoxLayout(&window);
        field = new QLineEdit("text");
        layout->addWidget(field);
        canvas = new CanvasView(*document, camera, nullptr, &preferences);
        layout->addWidget(canvas, 1);
        copyAction = new QAction("Copy", &window);
        copyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
        window.addAction(copyAction);
        QObject::connect(copyAction, &QAction::triggered, [this] { ++menuCopies; });
        window.resize(1200, 700);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        camera.setHasUserNavigated(true);
    }
    ~CaptureWindow() { delete canvas; }

    void wheel(QWidget* over, QPoint angle, QPoint pixels, Qt::KeyboardModifiers modifiers = {})
    {
        const QPointF local(over->width() / 2.0, over->height() / 2.0);
        QWheelEvent event(local, over->mapToGlobal(local), pixels, angle, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &event);
    }

    SceneLayer selectFirstLayer()
    {
        MockupScene& scene = *document->scenes.get()[0];
        const SceneLayer layer = scene.layers().front();
        document->selectLayer(layer, scene);
        return layer;
    }

    test::WithoutRendering withoutRendering;
    test::TemporaryDirectory folder;
    UserDefaults defaults { folder.path() / "defaults.ini" };
    CanvasPreferences preferences { defaults };
    CanvasCamera camera;
    std::shared_ptr<MockupDocument> document;
    QWidget window;
    QLineEdit* field = nullptr;
    CanvasView* canvas = nullptr;
    QAction* copyAction = nullptr;
    int menuCopies = 0;
};

} // namespace

TEST(CanvasEventCapture, WheelAndTrackpadPanAndZoomOverTheCanvasOnly)
{
    CaptureWindow w;
    w.camera.setOffset({ 0, 0 });
    w.camera.setZoom(0.25);
    w.wheel(w.canvas, {}, QPoint(3, -5));
    EXPECT_EQ(w.camera.offset(), (Point { 3, -5 }));
    w.wheel(w.canvas, QPoint(0, -120), {});
    EXPECT_EQ(w.camera.offset(), (Point { 3, -17 }));

    // Over an artboard inside the canvas too.
    w.wheel(w.canvas->artboards().front(), QPoint(-120, 0), {});
    EXPECT_EQ(w.camera.offset(), (Point { -9, -17 }));

    // Alt leaves the wheel to what lies under the pointer; the field beside the canvas is not it.
    w.wheel(w.canvas, QPoint(0, 120), {}, Qt::AltModifier);
    w.wheel(w.field, QPoint(0, 120), {});
    EXPECT_EQ(w.camera.offset(), (Point { -9, -17 }));

    // Ctrl zooms about the pointer.
    const QPointF centre(w.canvas->width() / 2.0, w.canvas->height() / 2.0);
    const Point under = w.camera.viewToCanvas({ centre.x(), centre.y() });
    w.wheel(w.canvas, {}, QPoint(0, -20), Qt::ControlModifier);
    EXPECT_NEAR(w.camera.zoom(), 0.25 * std::exp(-0.2), 1e-12);
    const Point after = w.camera.canvasToView(under);
    EXPECT_NEAR(after.x, centre.x(), 1e-9);
    EXPECT_NEAR(after.y, centre.y(), 1e-9);

    // A pinch of 0.1 zooms by 1.1.
    const double zoom = w.camera.zoom();
    QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, centre, centre,
        w.canvas->mapToGlobal(centre), 0.1, {});
    QApplication::sendEvent(w.canvas, &pinch);
    EXPECT_NEAR(w.camera.zoom(), zoom * 1.1, 1e-12);
}

TEST(CanvasEventCapture, ArrowsNudgeTheSelectionUnlessAFieldHasTheFocus)
{
    CaptureWindow w;
    const SceneLayer layer = w.selectFirstLayer();
    const auto before = layer.deviceLayer()->transform.get().position;

    w.field->setFocus();
    w.field->setCursorPosition(4);
    QTest::keyClick(w.field, Qt::Key_Left);
    EXPECT_EQ(w.field->cursorPosition(), 3);
    EXPECT_EQ(layer.deviceLayer()->transform.get().position, before);

    w.canvas->setFocus();
    QTest::keyClick(w.canvas, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_NE(layer.deviceLayer()->transform.get().position, before);

    // With no layer selected the arrows move the selected scenes.
    w.document->selectScene(*w.document->scenes.get()[1]);
    w.document->select(w.document->selectedSceneID.get(), std::nullopt);
    QTest::keyClick(w.canvas, Qt::Key_Down);
    EXPECT_EQ(w.document->scenes.get()[1]->position.get(), (Point { 1500, 1 }));

    // Not while a dialog is open over the window.
    QDialog dialog(&w.window);
    dialog.setModal(true);
    dialog.show();
    QTest::keyClick(w.canvas, Qt::Key_Down);
    EXPECT_EQ(w.document->scenes.get()[1]->position.get(), (Point { 1500, 1 }));
}

TEST(CanvasEventCapture, CtrlCopiesLayersBeforeTheMenuShortcutOnlyWhenLayersAreSelected)
{
    CaptureWindow w;
    w.canvas->setFocus();
    LayerClipboard::shared().layers.clear();
    w.document->select(w.document->selectedSceneID.get(), std::nullopt);

    // No layer selected: the key takes its normal way to the menu.
    QTest::keyClick(w.canvas, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(w.menuCopies, 1);
    EXPECT_FALSE(w.document->canPasteLayers());

    w.selectFirstLayer();
    QTest::keyClick(w.canvas, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(w.menuCopies, 1);
    EXPECT_TRUE(w.document->canPasteLayers());

    // A focused field keeps Ctrl+C for itself.
    w.field->setFocus();
    w.field->selectAll();
    QTest::keyClick(w.field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "text");
    EXPECT_FALSE(w.document->canPasteLayers());

    // Paste puts a copy into the selected scene; Ctrl+Shift+V is not ours.
    w.canvas->setFocus();
    QTest::keyClick(w.canvas, Qt::Key_C, Qt::ControlModifier);
    MockupScene& scene = *w.document->scenes.get()[0];
    QTest::keyClick(w.canvas, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(scene.layers().size(), 1u);
    QTest::keyClick(w.canvas, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(scene.layers().size(), 2u);
    EXPECT_EQ(w.menuCopies, 1);

    // The Edit menu asks the focused canvas the same.
    EXPECT_TRUE(w.canvas->canPerformEditCommand(EditCommand::copy));
    EXPECT_FALSE(w.canvas->canPerformEditCommand(EditCommand::selectAll));
}

TEST(CanvasEventCapture, CutOutsideTheBaseModeIsTakenAndChangesNothing)
{
    CaptureWindow w;
    w.canvas->setFocus();
    w.document->addMode("German", std::nullopt, UUID());
    w.document->stepMode(1);
    ASSERT_FALSE(w.document->modes->isBaseModeActive());
    w.selectFirstLayer();
    MockupScene& scene = *w.document->scenes.get()[0];

    auto* cutAction = new QAction("Cut", &w.window);
    cutAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    w.window.addAction(cutAction);
    int menuCuts = 0;
    QObject::connect(cutAction, &QAction::triggered, [&] { ++menuCuts; });
    QTest::keyClick(w.canvas, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(menuCuts, 0);
    EXPECT_EQ(scene.layers().size(), 1u);
    // The Edit menu follows the viewport's rule: Cut is enabled and changes nothing, not even
    // the clipboard.
    const std::optional<std::int64_t> copied = LayerClipboard::shared().changeCount;
    EXPECT_TRUE(w.canvas->canPerformEditCommand(EditCommand::cut));
    w.canvas->performEditCommand(EditCommand::cut);
    EXPECT_EQ(scene.layers().size(), 1u);
    EXPECT_EQ(LayerClipboard::shared().changeCount, copied);
}

TEST(CanvasEventCapture, FilterComesAndGoesWithTheCanvas)
{
    CaptureWindow w;
    EXPECT_TRUE(w.canvas->eventCapture()->isActive());
    w.canvas->hide();
    EXPECT_FALSE(w.canvas->eventCapture()->isActive());
    const Point offset = w.camera.offset();
    w.wheel(w.field, QPoint(0, 120), {});
    EXPECT_EQ(w.camera.offset(), offset);
}
