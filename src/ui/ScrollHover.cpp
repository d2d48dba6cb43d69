#include "ui/ScrollHover.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

namespace tolvo {

namespace {

void givePointerAgain(QWidget& viewport)
{
    // A widget that grabbed the mouse keeps it to itself.
    if (!viewport.isVisible() || QWidget::mouseGrabber())
        return;
    const QPoint global = QCursor::pos();
    QWindow* window = viewport.window()->windowHandle();
    if (!window || !viewport.rect().contains(viewport.mapFromGlobal(global)))
        return;
    const QPointF local = window->mapFromGlobal(global);
    // A move without buttons: while one is held, Qt hands it to the widget it was pressed on,
    // which takes it for hovering and changes nothing.
    QMouseEvent move(QEvent::MouseMove, local, local, global, Qt::NoButton, Qt::NoButton, QGuiApplication::keyboardModifiers());
    QCoreApplication::sendEvent(window, &move);
}

} // namespace

void followPointerWhileScrolling(QAbstractScrollArea& area)
{
    QPointer<QWidget> viewport = area.viewport();
    for (QScrollBar* bar : { area.verticalScrollBar(), area.horizontalScrollBar() }) {
        QObject::connect(bar, &QScrollBar::valueChanged, &area, [viewport] {
            // Posted: the content has moved once the scroll is over.
            QTimer::singleShot(0, viewport, [viewport] {
                if (viewport)
                    givePointerAgain(*viewport);
            });
        });
    }
}

} // namespace tolvo
