#pragma once

#include "model/Color.h"
#include "model/TextAlignmentOption.h"
#include "model/TextWeight.h"
#include "platform/coding/Coding.h"
#include "platform/geometry/Geometry.h"
#include "platform/text/AttributedString.h"
#include "platform/text/TextBitmap.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tolvo {

// How a text measures at its box width (all at scale 1, in scene pixels).
struct TextMeasurement {
    std::int64_t lineCount = 0;  // lines when wrapped at the box width
    double layoutWidth = 0;      // the box width, or the balanced width
    double textHeight = 0;       // whole pixels, wrapped at the layout width
    double clipHeight = 0;       // height of the first maxLines lines when there are more, else infinity
};

// Everything a text layer shows apart from its position. A plain value; no field is range-checked.
struct TextContent {
    std::string text;       // "*" pairs mark highlight runs
    float fontSize = 110;   // scene pixels
    TextWeight weight = TextWeight::bold; // of the system font; unused while a family is in effect
    std::optional<std::string> fontFamily;
    std::optional<std::string> fontFace; // PostScript name of a face of the family
    Color color = colorFromHex(0x111215);
    TextAlignmentOption alignment = TextAlignmentOption::center;
    TextVerticalAlignment verticalAlignment = TextVerticalAlignment::middle;
    float width = 1100;
    float height = 280;
    float lineHeight = 1;    // multiple of the font's line height
    float letterSpacing = 0; // percent of the font size, after every character
    Color highlightColor = colorFromHex(0xFF5A36);
    bool highlightBold = false;
    bool balanceLines = true;
    std::optional<std::int64_t> maxLines; // below 1 acts as 1

    // The style every new text layer starts from, its text localized anew on each call.
    static TextContent defaultValue();

    // Equal when all fields are: floats numerically (−0 equals +0, a NaN equals nothing).
    friend bool operator==(const TextContent&, const TextContent&) = default;

    // Layout, all at one point per scene pixel.
    // The name of the face the text is drawn in: the stored face's, the family's regular one, or
    // the weight's title when the system font draws it (no family, or one not installed).
    std::string faceTitle() const;
    Font highlightFont(const Font& base) const;
    AttributedString attributedString(double scale) const;
    TextMeasurement measure() const;
    // Taller than the box by more than one pixel, or more lines than the line limit; cached.
    bool isOverflowing() const;
    // A stored style whose box height was never written (0 or less) gets the height of its text,
    // at least 20; any other is returned as it is.
    TextContent withMeasuredHeightWhenUnstored() const;

    // The text drawn in its box at `scale` bitmap pixels per scene pixel; with `pixels`, only that
    // part of the scaled box (origin at the box's top-left corner). Nothing when a side of the
    // bitmap would be below 1 or above maximumBitmapSide pixels.
    std::optional<TextBitmap> renderBitmap(std::optional<Rect> pixels, double scale) const;
    static constexpr int maximumBitmapSide = 16384;
};

namespace coding {
template <>
struct Coder<TextContent> {
    static Json encode(const TextContent& content);
    static TextContent decode(const Decoder& d);
};
} // namespace coding

} // namespace tolvo

template <>
struct std::hash<tolvo::TextContent> {
    std::size_t operator()(const tolvo::TextContent& content) const noexcept;
};
