#pragma once

#include "platform/geometry/Geometry.h"
#include "platform/text/AttributedString.h"
#include "platform/text/TextBitmap.h"

#include <optional>

namespace tolvo {

// Where and how text is drawn into a new bitmap of `width` × `height` pixels: the bitmap shows
// the part of the drawing, scaled by `scale`, whose top-left pixel is `pixelOrigin`. The text is
// laid out in `rect` (unscaled) at its width; only the lines that fit its height are drawn (at
// least the first), and when lines are left out the last drawn one ends in an ellipsis.
struct TextDrawing {
    int width = 0;
    int height = 0;
    Point pixelOrigin;
    double scale = 1;
    Rect rect;
};

// Nothing when a side is below one pixel or the bitmap cannot be made.
std::optional<TextBitmap> renderText(const AttributedString& text, const TextDrawing& drawing);

} // namespace tolvo
