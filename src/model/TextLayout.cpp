#include "model/TextLayout.h"

#include "model/FontStyle.h"
#include "model/HighlightMarkup.h"
#include "model/TextMeasurementCache.h"
#include "platform/localized/Localized.h"
#include "platform/text/FontManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tolvo {

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

SystemFontWeight systemWeight(TextWeight weight)
{
    switch (weight) {
    case TextWeight::regular: return SystemFontWeight::regular;
    case TextWeight::medium: return SystemFontWeight::medium;
    case TextWeight::semibold: return SystemFontWeight::semibold;
    case TextWeight::bold: return SystemFontWeight::bold;
    case TextWeight::heavy: return SystemFontWeight::heavy;
    case TextWeight::black: return SystemFontWeight::black;
    }
    return SystemFontWeight::regular;
}

SystemFontWeight highlightWeight(TextWeight weight)
{
    switch (weight) {
    case TextWeight::regular:
    case TextWeight::medium: return SystemFontWeight::bold;
    case TextWeight::semibold:
    case TextWeight::bold: return SystemFontWeight::heavy;
    case TextWeight::heavy:
    case TextWeight::black: return SystemFontWeight::black;
    }
    return SystemFontWeight::bold;
}

TextAlignment paragraphAlignment(TextAlignmentOption alignment)
{
    switch (alignment) {
    case TextAlignmentOption::leading: return TextAlignment::left;
    case TextAlignmentOption::center: return TextAlignment::center;
    case TextAlignmentOption::trailing: return TextAlignment::right;
    }
    return TextAlignment::left;
}

std::int64_t lineCount(const AttributedString& text, double width)
{
    return static_cast<std::int64_t>(lineFragments(text, width).size());
}

} // namespace

Font baseFont(const TextContent& content, double size)
{
    if (content.fontFamily && !FontManager::members(*content.fontFamily).empty()) {
        if (content.fontFace) {
            if (auto face = FontManager::fontWithPostScriptName(*content.fontFace, size))
                return *face;
        }
        if (auto regular = FontManager::font(*content.fontFamily, {}, 5, size))
            return *regular;
    }
    return FontManager::systemFont(size, systemWeight(content.weight));
}

std::vector<Rect> lineFragments(const AttributedString& text, double width) { return text.lineFragments(width); }

double balancedLineWidth(const AttributedString& text, std::int64_t targetLines, double width)
{
    if (targetLines < 2)
        return width;
    // A narrower width is balanced only when it breaks no word the box width keeps whole: a word
    // too long for the box still breaks where it does at the box width, and nowhere else.
    const std::vector<std::size_t> brokenAtFullWidth = text.breaksInsideWords(width);
    const auto keepsTo = [&](double candidate) {
        const std::int64_t count = lineCount(text, candidate);
        if (count >= 2 && count > targetLines)
            return false;
        const std::vector<std::size_t> broken = text.breaksInsideWords(candidate);
        return std::includes(brokenAtFullWidth.begin(), brokenAtFullWidth.end(), broken.begin(), broken.end());
    };
    // Too many lines and a broken word both mean too narrow, and narrower widths only break more.
    double lo = 0.3 * width;
    double hi = width;
    for (int step = 0; step < 14; ++step) {
        const double mid = (hi + lo) * 0.5;
        if (keepsTo(mid))
            hi = mid;
        else
            lo = mid;
    }
    const double balanced = std::min(width, std::ceil(hi) + 1);
    // The rounded width is checked too; where it would not hold, the text keeps the box width.
    return balanced < width && !keepsTo(balanced) ? width : balanced;
}

std::optional<double> heightOfLines(std::int64_t n, const AttributedString& text, double width)
{
    if (n <= 0)
        return std::nullopt;
    const auto fragments = lineFragments(text, width);
    if (static_cast<std::int64_t>(fragments.size()) < n)
        return std::nullopt;
    return std::ceil(fragments[static_cast<std::size_t>(n - 1)].maxY()) + 1;
}

TextMeasurement measure(const TextContent& content, const AttributedString& text)
{
    const double width = content.width;
    TextMeasurement result;
    result.lineCount = lineCount(text, width);
    result.layoutWidth = content.balanceLines ? balancedLineWidth(text, std::max<std::int64_t>(result.lineCount, 1), width) : width;
    result.textHeight = std::ceil(text.boundingHeight(result.layoutWidth));
    result.clipHeight = infinity;
    if (content.maxLines) {
        const std::int64_t limit = std::max<std::int64_t>(*content.maxLines, 1);
        if (limit < result.lineCount)
            result.clipHeight = heightOfLines(limit, text, result.layoutWidth).value_or(infinity);
    }
    return result;
}

std::string TextContent::faceTitle() const
{
    if (!fontFamily)
        return title(weight);
    const auto styles = FontStyle::members(*fontFamily);
    if (fontFace) {
        for (const auto& style : styles) {
            if (style.postScriptName == *fontFace)
                return style.name;
        }
    }
    for (const auto& style : styles) {
        if (style.weight == 5)
            return style.name;
    }
    if (!styles.empty())
        return styles.front().name;
    // A family that is not installed is drawn in the system font at the stored weight.
    return title(weight);
}

Font TextContent::highlightFont(const Font& base) const
{
    if (fontFamily)
        return FontManager::convertToBold(base);
    return FontManager::systemFont(base.pointSize(), highlightWeight(weight));
}

AttributedString TextContent::attributedString(double scale) const
{
    const double size = static_cast<double>(fontSize) * scale;
    const Font base = baseFont(*this, size);
    ParagraphStyle paragraph;
    paragraph.alignment = paragraphAlignment(alignment);
    paragraph.lineHeightMultiple = lineHeight;
    HighlightMarkup markup = parseHighlightMarkup(text);
    if (markup.plainText.empty())
        markup.plainText = " "; // an empty text still has the height of one line
    AttributedString result(std::move(markup.plainText), base, color, paragraph, size * static_cast<double>(letterSpacing) / 100);
    const std::optional<Font> bold = highlightBold ? std::optional(highlightFont(base)) : std::nullopt;
    for (const TextRange& run : markup.runs) {
        if (run.end() > result.length())
            continue;
        result.setColor(run, highlightColor);
        if (bold)
            result.setFont(run, *bold);
    }
    return result;
}

TextMeasurement TextContent::measure() const { return tolvo::measure(*this, attributedString(1)); }

bool TextContent::isOverflowing() const
{
    auto& cache = textMeasurementCache();
    if (auto cached = cache.value(*this))
        return *cached;
    const TextMeasurement measured = measure();
    const bool overflowing = measured.textHeight > static_cast<double>(height) + 1
        || (maxLines && std::max<std::int64_t>(*maxLines, 1) < measured.lineCount);
    cache.insert(*this, overflowing, text.size());
    return overflowing;
}

TextContent TextContent::withMeasuredHeightWhenUnstored() const
{
    if (!(height <= 0))
        return *this;
    TextContent result = *this;
    const double measured = attributedString(1).boundingHeight(static_cast<double>(width));
    result.height = static_cast<float>(std::max(20.0, std::ceil(measured)));
    return result;
}

} // namespace tolvo
