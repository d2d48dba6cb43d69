#pragma once

#include "ui/Appearance.h"

#include <QColor>

namespace tolvo {

// Every colour the panels draw with, for one appearance. Label and fill levels follow the
// desktop convention of translucent black (light) or white (dark) over the window colour.
struct ThemeColors {
    QColor windowBackground;
    QColor canvasBackground;
    QColor cardBackground;

    QColor label;
    QColor secondaryLabel;
    QColor tertiaryLabel;
    QColor quaternaryLabel;

    QColor fill; // primary
    QColor secondaryFill;
    QColor tertiaryFill;
    QColor quaternaryFill;
    QColor quinaryFill;

    QColor separator;
    QColor accent;
    QColor accentText; // text on a full-accent fill
    QColor orange;
    QColor red;
    QColor green; // success marks
    QColor pink; // snap lines
    QColor cyan; // ruler guides
    // Opaque, and at least 3 : 1 against the window, the cards, the canvas and the neutral fills
    // over them; kept off the accent (whose fills it would melt into) by a gap.
    QColor focusRing;
    QColor shadow;
};

const ThemeColors& themeColors(Appearance appearance);

// A copy of `color` with its alpha multiplied by `opacity`.
QColor withOpacity(QColor color, double opacity);

} // namespace tolvo
