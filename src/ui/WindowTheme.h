#pragma once

#include "ui/ThemeColors.h"

#include <QPalette>

namespace tolvo {

// The application's own neutral greys in a light and a dark variant that follow the desktop's
// appearance. Widgets read the colours when they paint, so a change of appearance reaches them
// through the palette change the application sends to every widget.
namespace WindowTheme {

// Fusion style, our palette, Inter as the general font and the icon theme; follows the
// appearance from then on. Call once, after the QApplication exists.
void install();

Appearance appearance();
const ThemeColors& colors();
QColor windowBackground();
QColor canvasBackground();
QColor cardBackground();

// The Fusion palette for an appearance.
QPalette palette(Appearance appearance);

} // namespace WindowTheme

} // namespace tolvo
