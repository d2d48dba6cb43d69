#include "canvas/CanvasEventCapture.h"

#include "canvas/CanvasCamera.h"

#include <QApplication>
#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QWheelEvent>
#include <QWidget>

#include <cmath>

namespace tolvo {

CanvasEventCapture::CanvasEventCapture(QWidget* canvas, CanvasCamera& camera, MockupDocument& document)
    : QObject(canvas)
    , m_canvas(canvas)
    , m_camera(camera)
    , m_keys(document)
{
}

CanvasEventCapture::~CanvasEventCapture() { setActive(false); }

void CanvasEventCapture::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (active)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool CanvasEventCapture::inCanvasWindow(QObject* receiver) const
{
    if (!m_canvas || !receiver->isWidgetType())
        return false;
    return static_cast<QWidget*>(receiver)->window() == m_canvas->window();
}

bool CanvasEventCapture::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Wheel:
        return inCanvasWindow(watched) && handleWheel(static_cast<QWheelEvent&>(*event));
    case QEvent::NativeGesture:
        return inCanvasWindow(watched) && handleGesture(static_cast<QNativeGestureEvent&>(*event));
    case QEvent::KeyPress:
        return keysAreUnheld(watched) && m_keys.press(static_cast<QKeyEvent&>(*event));
    case QEvent::ShortcutOverride:
        // Claiming the override keeps a menu shortcut on the same keys quiet; the key press that
        // follows is then handled here.
        if (keysAreUnheld(watched) && CanvasKeys::isCanvasKey(static_cast<QKeyEvent&>(*event)))
            event->accept();
        return false;
    default:
        return false;
    }
}

bool CanvasEventCapture::handleWheel(QWheelEvent& event)
{
    const QPointF location = m_canvas->mapFromGlobal(event.globalPosition());
    if (!QRectF(m_canvas->rect()).contains(location))
        return false;
    // Alt-scroll belongs to whatever lies under the pointer (the viewport's depth).
    if (event.modifiers() & Qt::AltModifier)
        return false;
    const bool precise = !event.pixelDelta().isNull();
    const QPointF delta = precise ? QPointF(event.pixelDelta())
                                  : QPointF(event.angleDelta()) / 120.0 * lineStep;
    if (event.modifiers() & Qt::ControlModifier)
        m_camera.zoomBy(std::exp(delta.y() * 0.01), Point { location.x(), location.y() });
    else
        m_camera.panBy(delta.x(), delta.y());
    event.accept();
    return true;
}

bool CanvasEventCapture::handleGesture(QNativeGestureEvent& event)
{
    if (event.gestureType() != Qt::ZoomNativeGesture)
        return false;
    const QPointF location = m_canvas->mapFromGlobal(event.globalPosition());
    if (!QRectF(m_canvas->rect()).contains(location))
        return false;
    m_camera.zoomBy(1 + event.value(), Point { location.x(), location.y() });
    event.accept();
    return true;
}

bool CanvasEventCapture::keysAreUnheld(QObject* receiver) const
{
    // Keys nobody holds go to the window itself; those sent to a widget in it are that widget's,
    // like the arrows an open menu hands to its menu bar.
    if (!m_canvas || receiver != m_canvas->window())
        return false;
    if (QApplication::activePopupWidget())
        return false;
    // A sheet or alert over the window has the keys.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != m_canvas->window())
        return false;
    return !QApplication::focusWidget();
}

} // namespace tolvo
