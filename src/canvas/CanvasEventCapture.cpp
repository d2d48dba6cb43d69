#include "canvas/CanvasEventCapture.h"

#include "canvas/CanvasCamera.h"
#include "canvas/NudgeOffset.h"
#include "canvas/ViewportInputView.h"
#include "model/MockupDocument.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QNativeGestureEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWheelEvent>

#include <cmath>

namespace tolvo {

CanvasEventCapture::CanvasEventCapture(QWidget* canvas, CanvasCamera& camera, MockupDocument& document)
    : QObject(canvas)
    , m_canvas(canvas)
    , m_camera(camera)
    , m_document(document)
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

bool CanvasEventCapture::keepsKeys(const QWidget* focus)
{
    for (const QWidget* w = focus; w; w = w->parentWidget()) {
        if (w->property(keepsKeysProperty).toBool())
            return true;
    }
    return qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QTextEdit*>(focus)
        || qobject_cast<const QPlainTextEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus)
        || qobject_cast<const QComboBox*>(focus) || qobject_cast<const QAbstractSlider*>(focus)
        || qobject_cast<const QAbstractItemView*>(focus) || qobject_cast<const ViewportInputView*>(focus);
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
        return inCanvasWindow(watched) && handleKey(static_cast<QKeyEvent&>(*event));
    case QEvent::ShortcutOverride:
        // Claiming the override keeps a menu shortcut on the same keys quiet; the key press that
        // follows is then handled here.
        if (inCanvasWindow(watched) && !keysBelongElsewhere() && layerCommand(static_cast<QKeyEvent&>(*event)))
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

bool CanvasEventCapture::keysBelongElsewhere() const
{
    if (!m_canvas || !m_canvas->window())
        return true;
    // A sheet or alert over the window has the keys.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != m_canvas->window())
        return true;
    return keepsKeys(QApplication::focusWidget());
}

std::optional<EditCommand> CanvasEventCapture::layerCommand(const QKeyEvent& event) const
{
    const Qt::KeyboardModifiers held = event.modifiers()
        & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (held != Qt::ControlModifier)
        return std::nullopt;
    std::optional<EditCommand> command;
    switch (event.key()) {
    case Qt::Key_C:
        command = EditCommand::copy;
        break;
    case Qt::Key_X:
        command = EditCommand::cut;
        break;
    case Qt::Key_V:
        command = EditCommand::paste;
        break;
    default:
        return std::nullopt;
    }
    return canPerformLayerCommand(m_document, *command) ? command : std::nullopt;
}

bool canPerformLayerCommand(const MockupDocument& document, EditCommand command)
{
    switch (command) {
    case EditCommand::copy:
    case EditCommand::cut:
        // Cut is offered in every mode and does nothing outside the base mode, as in the viewport.
        return !document.selectedLayers().empty();
    case EditCommand::paste:
        return document.canPasteLayers();
    case EditCommand::selectAll:
        return false;
    }
    return false;
}

void performLayerCommand(MockupDocument& document, EditCommand command)
{
    if (!canPerformLayerCommand(document, command))
        return;
    switch (command) {
    case EditCommand::copy:
        document.copySelectedLayers();
        break;
    case EditCommand::cut:
        document.cutSelectedLayers();
        break;
    case EditCommand::paste:
        document.pasteLayers();
        break;
    case EditCommand::selectAll:
        break;
    }
}

bool CanvasEventCapture::handleKey(QKeyEvent& event)
{
    if (keysBelongElsewhere())
        return false;
    if (const auto offset = nudgeOffset(event)) {
        if (!m_document.scene(m_document.selectedSceneID.get()))
            return false;
        m_document.nudgeLayers(offset->width, offset->height);
        return true;
    }
    const auto command = layerCommand(event);
    if (!command)
        return false;
    performLayerCommand(m_document, *command);
    return true;
}

} // namespace tolvo
