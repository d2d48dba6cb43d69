#include "model/TextContent.h"
#include "model/TextLayout.h"
#include "platform/text/TextRenderer.h"

#include <algorithm>
#include <cmath>

namespace tolvo {

std::optional<TextBitmap> TextContent::renderBitmap(std::optional<Rect> pixels, double scale) const
{
    const AttributedString text = attributedString(1);
    const TextMeasurement measured = tolvo::measure(*this, text);
    const double boxWidth = width;
    const double boxHeight = height;

    const double bitmapWidth = pixels ? pixels->width() : std::ceil(scale * boxWidth);
    const double bitmapHeight = pixels ? pixels->height() : std::ceil(scale * boxHeight);
    // Beyond the largest exported image the bitmap is refused rather than allocated, which also
    // keeps a huge or non-finite size from reaching the integer conversion.
    if (!(bitmapWidth >= 1 && bitmapHeight >= 1) || bitmapWidth >= maximumBitmapSide + 1 || bitmapHeight >= maximumBitmapSide + 1)
        return std::nullopt;

    const double clipped = std::min(measured.textHeight, measured.clipHeight);
    const double drawnHeight = clipped > boxHeight + 1 ? boxHeight : clipped;
    const double free = boxHeight - drawnHeight;
    double top = 0;
    switch (verticalAlignment) {
    case TextVerticalAlignment::top: top = 0; break;
    case TextVerticalAlignment::middle: top = free * 0.5; break;
    case TextVerticalAlignment::bottom: top = free; break;
    }
    double left = 0;
    switch (alignment) {
    case TextAlignmentOption::leading: left = 0; break;
    case TextAlignmentOption::center: left = (boxWidth - measured.layoutWidth) * 0.5; break;
    case TextAlignmentOption::trailing: left = boxWidth - measured.layoutWidth; break;
    }

    TextDrawing drawing;
    drawing.width = static_cast<int>(bitmapWidth);
    drawing.height = static_cast<int>(bitmapHeight);
    drawing.pixelOrigin = pixels ? Point { pixels->minX(), pixels->minY() } : Point {};
    drawing.scale = scale;
    drawing.rect = Rect(left, top, measured.layoutWidth, drawnHeight);
    return renderText(text, drawing);
}

} // namespace tolvo
