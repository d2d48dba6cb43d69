#include "ui/ForegroundColor.h"

#include <QPalette>
#include <QWidget>

namespace tolvo {

void setForegroundColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    for (auto role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        palette.setColor(role, color);
    widget->setPalette(palette);
}

} // namespace tolvo
