#pragma once

#include <QColor>

namespace tolvo {

// How bright an sRGB colour looks, 0 (black) … 1 (white), by the WCAG 2 formula; alpha is ignored.
double relativeLuminance(const QColor& color);

// The WCAG 2 contrast ratio of two opaque colours, 1 (the same) … 21 (black on white), in either
// order. A focus ring needs 3 against what it borders.
double contrastRatio(const QColor& a, const QColor& b);

// `top` painted over the opaque `base`: what a translucent panel colour looks like on screen.
QColor flattened(const QColor& top, const QColor& base);

} // namespace tolvo
