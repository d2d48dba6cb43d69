#include "ui/PanelButton.h"

#include "ui/PanelPainting.h"

#include <QEnterEvent>
#include <QFocusEvent>

namespace tolvo {

PanelButton::PanelButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
}

QPainterPath PanelButton::shape() const
{
    QPainterPath path;
    path.addRect(rect());
    return path;
}

bool PanelButton::hitButton(const QPoint& pos) const
{
    return shape().contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void PanelButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PanelButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void PanelButton::focusInEvent(QFocusEvent* event)
{
    // A click, or a popover opened with its first item holding the keys, shows no ring; a window
    // or popup giving the keys back shows what was shown before.
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        m_focusByKeyboard = true;
        break;
    case Qt::MouseFocusReason:
        m_focusByKeyboard = false;
        break;
    default:
        break;
    }
    QAbstractButton::focusInEvent(event);
}

bool PanelButton::showsFocusRing() const
{
    return hasFocus() && m_focusByKeyboard;
}

} // namespace tolvo
