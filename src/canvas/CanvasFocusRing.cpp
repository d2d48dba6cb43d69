/*
 * Keeps a child widget stretched over the pane and visible only while `showsKeyboardFocus` holds
 * for that pane. An event filter on the pane turns its focus and resize events into one shared
 * update of geometry and visibility.
 */
#include "canvas/CanvasFocusRing.h"

#include "ui/PanelPainting.h"
#include "ui/WindowFocus.h"

#include <QEvent>
#include <QPainter>

namespace tolvo {

CanvasFocusRing::CanvasFocusRing(QWidget* pane)
    : QWidget(pane)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    pane->installEventFilter(this);
}

bool CanvasFocusRing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent()) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Resize:
            follow();
            break;
        default:
            break;
        }
    }
    // The pane must still receive its own events, so nothing is consumed.
    return false;
}

void CanvasFocusRing::follow()
{
    auto* pane = parentWidget();
    setGeometry(pane->rect());
    // The focus is the pane's own once its focus-in arrives; it has gone at its focus-out.
    const bool shown = showsKeyboardFocus(pane);
    // Siblings added or raised since the last update would otherwise cover the ring.
    if (shown)
        raise();
    setVisible(shown);
}

void CanvasFocusRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintFocusRing(painter, QRectF(rect()), 0);
}

} // namespace tolvo
