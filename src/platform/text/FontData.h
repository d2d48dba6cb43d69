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

// A Qt font of the face (or of the general font at the system weight) at a size, laid out unhinted.
QFont makeQFont(const std::optional<FontFace>& face, std::optional<SystemFontWeight> systemWeight, double pointSize);

} // namespace tolvo
