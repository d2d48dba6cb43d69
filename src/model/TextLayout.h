#pragma once

#include "model/TextContent.h"
#include "platform/geometry/Geometry.h"
#include "platform/text/AttributedString.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tolvo {

// The font a content's text is set in at `size` points: the face or the family's regular member
// when installed, else the system font of the content's weight. The inline editor uses it too, so
// the field shows the face the renderer draws.
Font baseFont(const TextContent& content, double size);

// The rectangle of every line of `text` wrapped at `width`, top to bottom.
std::vector<Rect> lineFragments(const AttributedString& text, double width);

// The narrowest width, to whole pixels plus one, at which `text` keeps to `targetLines` lines
// and breaks no word (or grapheme cluster) that it keeps whole at `width`, never below 30 % of
// `width`; `width` itself when fewer than two lines are wanted.
double balancedLineWidth(const AttributedString& text, std::int64_t targetLines, double width);

// The height of the first `n` lines at `width`, rounded up and plus one; nothing when n < 1 or
// the text has fewer lines.
std::optional<double> heightOfLines(std::int64_t n, const AttributedString& text, double width);

// TextContent::measure of a content whose attributed string (at scale 1) is already made.
TextMeasurement measure(const TextContent& content, const AttributedString& text);

} // namespace tolvo
