#pragma once

// Inside the platform layer only: the Qt font behind a Font.

#include "platform/text/Font.h"

#include <QFont>

namespace tolvo {

struct Font::Data {
    QFont qfont;
    std::optional<FontFace> face;
    std::optional<SystemFontWeight> systemWeight;
    double pointSize = 0;
};

// A Qt font of the face, or of the general font at the system weight, unhinted and without a size.
QFont makeQFont(const std::optional<FontFace>& face, std::optional<SystemFontWeight> systemWeight);

// The Qt font to lay out with: its pixel size is the font's point size times `unitsPerPoint`, at
// the current default resolution (which Qt's letter spacing requires).
QFont layoutQFont(const Font& font, double unitsPerPoint = 1);

} // namespace tolvo
