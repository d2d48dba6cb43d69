#include "CanvasFixture.h"

#include "canvas/CanvasEventCapture.h"
#include "model/LayerClipboard.h"

#include <QAction>
#include <QClipboard>
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QNativeGestureEvent>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace tolvo;

namespace {

// A window with the canvas beside a text field and a button, and an Edit action on Ctrl+C as the
// menu has.
struct CaptureWindow {
    CaptureWindow()
    {
        MockupDocument::SceneList scenes { std::make_shared<MockupScene>("One", Point { 0, 0 }),
            std::make_shared<MockupScene>("Two", Point { 1500, 0 }) };
        document = std::make_shared<MockupDocument>(scenes);
        auto* layout = new QHBoxLayout(&window);
        field = new QLineEdit("text");
        layout->addWidget(field);
        button = new QPushButton("Button");
        layout->addWidget(button);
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
    QPushButton* button = nullptr;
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

// While nobody holds the window's keys they are the canvas's; a focused control keeps its own,
// arrows too, and an open menu or dialog takes them all.
TEST(CanvasEventCapture, KeysNobodyHoldsAreTheCanvasesUnlessAMenuOrDialogIsOpen)
{
    CaptureWindow w;
    const SceneLayer layer = w.selectFirstLayer();
    const auto start = layer.deviceLayer()->transform.get().position;
    auto position = [&] { return layer.deviceLayer()->transform.get().position; };
    LayerClipboard::shared().layers.clear();

    QApplication::focusWidget()->clearFocus();
    ASSERT_FALSE(QApplication::focusWidget());
    QTest::keyClick(&w.window, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_NE(position(), start);
    const auto nudged = position();
    QTest::keyClick(&w.window, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(w.menuCopies, 0);
    EXPECT_TRUE(LayerClipboard::shared().canRead());

    // A button reached by Tab keeps its arrows; Ctrl+C takes the menu's way.
    w.button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.button, Qt::Key_Down);
    QTest::keyClick(w.button, Qt::Key_Right);
    EXPECT_EQ(position(), nudged);
    QTest::keyClick(w.button, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(w.menuCopies, 1);

    // A field keeps its arrows.
    w.field->setFocus();
    w.field->setCursorPosition(4);
    QTest::keyClick(w.field, Qt::Key_Left);
    EXPECT_EQ(w.field->cursorPosition(), 3);
    EXPECT_EQ(position(), nudged);

    // An open menu hands the arrows it has no use for to its menu bar, in the canvas's window.
    QApplication::focusWidget()->clearFocus();
    QMenu menu(&w.window);
    menu.addAction("Item");
    menu.popup(w.window.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QTest::keyClick(&w.window, Qt::Key_Right);
    EXPECT_EQ(position(), nudged);
    menu.close();
    test::drainEvents();

    // So does a dialog over the window.
    QDialog dialog(&w.window);
    dialog.setModal(true);
    dialog.show();
    QTest::keyClick(&w.window, Qt::Key_Right);
    EXPECT_EQ(position(), nudged);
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
