#include "ui/DefaultPushButton.h"

#include "ui/PanelPainting.h"
#include "ui/WindowFocus.h"

#include <QPainter>

namespace tolvo {

DefaultPushButton::DefaultPushButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
    setAutoDefault(false);
    setDefault(true);
}

void DefaultPushButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (!showsKeyboardFocus(this))
        return;
    QPainter painter(this);
    paintFocusRing(painter, QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 4);
}

} // namespace tolvo
