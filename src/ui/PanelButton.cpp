#include "ui/PanelButton.h"

#include "ui/PanelPainting.h"
#include "ui/WindowFocus.h"

#include <QEnterEvent>
#include <QKeyEvent>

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

void PanelButton::keyPressEvent(QKeyEvent* event)
{
    // Return presses the button that has the keys, as Space does (a held key presses it once).
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isReturn && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

bool PanelButton::showsFocusRing() const
{
    return showsKeyboardFocus(this);
}

} // namespace tolvo
