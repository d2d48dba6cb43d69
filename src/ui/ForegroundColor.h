#pragma once

#include <QColor>

class QWidget;

namespace tolvo {

// Draws the widget's text (labels, buttons, fields) in `color`, a role colour of the theme.
void setForegroundColor(QWidget* widget, const QColor& color);

} // namespace tolvo
