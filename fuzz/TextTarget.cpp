#include "FuzzTargets.h"

#include "data/UniqueName.h"
#include "model/HighlightMarkup.h"
#include "model/StringFunctions.h"
#include "model/TextContent.h"
#include "platform/text/Graphemes.h"
#include "platform/text/UTF8.h"
#include "platform/uuid/UUID.h"

#include <QString>

#include <algorithm>
#include <unordered_set>

namespace tolvo::fuzz {

namespace {

bool isCodePointStart(const std::string& text, std::size_t offset)
{
    return offset == text.size() || (static_cast<unsigned char>(text[offset]) & 0xC0) != 0x80;
}

void checkGraphemes(std::string_view text)
{
    const GraphemeText g = splitGraphemes(text);
    check(validUTF8(g.text) == g.text, "grapheme text is well-formed UTF-8");
    check(validUTF8(text) != text || g.text == text, "well-formed text is kept as it is");
    check(!g.boundaries.empty() && g.boundaries.front() == 0 && g.boundaries.back() == g.text.size(),
        "grapheme boundaries run from the start to the end");
    std::string joined;
    for (std::size_t i = 0; i < g.count(); ++i) {
        check(g.boundaries[i] < g.boundaries[i + 1], "graphemes are not empty");
        check(isCodePointStart(g.text, g.boundaries[i + 1]), "grapheme offsets fall on code point boundaries");
        joined.append(g.at(i));
    }
    check(joined == g.text, "graphemes join to the text");

    const QString utf16 = QString::fromStdString(g.text);
    const auto units = std::u16string_view(reinterpret_cast<const char16_t*>(utf16.utf16()), std::size_t(utf16.size()));
    const std::vector<std::size_t> boundaries = graphemeBoundaries(units);
    check(boundaries.size() == g.boundaries.size(), "UTF-16 text cuts into as many graphemes");
    for (const std::size_t b : boundaries)
        check(b == units.size() || !QChar::isLowSurrogate(units[b]), "no boundary inside a surrogate pair");
    check(utf16Length(g.text) == units.size(), "UTF-16 length counts code units");

    const std::size_t count = text.empty() ? 0 : static_cast<unsigned char>(text[0]) % 8;
    bool truncated = false;
    const std::string prefix = graphemePrefix(text, count, &truncated);
    check(truncated == (g.count() > count), "a prefix is cut only when there are more graphemes");
    check(truncated ? prefix == g.text.substr(0, g.boundaries[count]) : prefix == text, "a prefix ends on a grapheme");
}

void checkMarkup(std::string_view text)
{
    const HighlightMarkup markup = parseHighlightMarkup(text);
    check(validUTF8(markup.plainText) == markup.plainText, "plain text is well-formed UTF-8");
    const std::size_t length = utf16Length(markup.plainText);
    std::size_t previousEnd = 0;
    for (const TextRange& run : markup.runs) {
        check(run.length > 0, "a highlight run is not empty");
        check(run.location >= previousEnd && run.end() <= length, "highlight runs are in order within the text");
        previousEnd = run.end();
    }
}

template <class Trim>
void checkTrim(std::string_view text, Trim trim)
{
    const std::string trimmed = trim(text);
    check(text.find(trimmed) != std::string_view::npos, "a trimmed text is part of the text");
    check(trim(trimmed) == trimmed, "trimming twice changes nothing more");
}

void checkStrings(std::string_view text)
{
    checkTrim(text, trimmingWhitespace);
    checkTrim(text, trimmingWhitespaceAndNewlines);
    check(isBlank(text) == trimmingWhitespaceAndNewlines(text).empty(), "blank means nothing left after trimming");
    const std::string_view line = firstLine(text);
    check(text.substr(0, line.size()) == line, "the first line starts the text");

    const std::unordered_set<std::string> taken { std::string(text), trimmingWhitespace(text), std::string(text) + " 2",
        "field", "field 2" };
    const std::string name = uniqueName(text, "field", taken);
    check(!taken.contains(name), "a unique name is not taken");
    check(!isBlank(name), "a unique name is not blank");

    if (const auto id = UUID::fromString(text)) {
        const std::string written = id->toString();
        check(written.size() == 36 && UUID::fromString(written) == id, "a UUID's text reads back as the UUID");
        check(std::none_of(written.begin(), written.end(), [](char c) { return c >= 'a' && c <= 'z'; }),
            "a UUID is written in upper case");
    }
}

void checkLayout(std::string_view text, std::uint8_t style)
{
    TextContent content = TextContent::defaultValue();
    // Layout is costly; a headline is short.
    content.text = std::string(text.substr(0, 400));
    // Few sizes, so the font engines Qt caches are reused from input to input.
    content.fontSize = (style & 1) ? 24.0f : 110.0f;
    content.width = 40.0f + float(style % 5) * 200.0f;
    content.height = 60;
    content.balanceLines = style & 0x20;
    content.highlightBold = style & 0x40;
    content.letterSpacing = (style & 0x80) ? 12.5f : 0.0f;
    if (style & 0x10)
        content.maxLines = 1 + (style & 3);

    (void)content.attributedString(1);
    const TextMeasurement measured = content.measure();
    check(measured.lineCount >= 1 && measured.textHeight >= 0, "a text measures at least one line");
    (void)content.isOverflowing();
    // Drawn where the last visible line is cut and ellipsized, small enough to stay quick.
    if (content.maxLines)
        (void)content.renderBitmap(std::nullopt, 0.125);
}

} // namespace

void textTarget(Input input)
{
    const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
    checkGraphemes(text);
    checkMarkup(text);
    checkStrings(text);
    checkLayout(text, input.empty() ? 0 : input.back());
}

} // namespace tolvo::fuzz
