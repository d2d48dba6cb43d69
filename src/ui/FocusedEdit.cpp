#include "ui/FocusedEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QWidget>

namespace tolvo {

void endFocusedEdit(QWidget& window)
{
    QPointer<QWidget> focus = window.window()->focusWidget();
    if (!focus)
        return;
    if (focus->hasFocus()) {
        focus->clearFocus();
        return;
    }
    if (!focus->isVisible())
        return;
    QFocusEvent lost(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(focus, &lost);
    if (focus)
        focus->clearFocus();
}

} // namespace tolvo
