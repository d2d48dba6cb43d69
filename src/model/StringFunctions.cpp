#include "model/StringFunctions.h"

#include <QString>
#include <QTextBoundaryFinder>

namespace tolvo {

namespace {

// Decodes the code point at `i`, advancing `i`; malformed bytes read as themselves.
char32_t decodeAt(std::string_view text, std::size_t& i)
{
    const auto byte = static_cast<unsigned char>(text[i]);
    int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 1;
    if (i + length > text.size())
        length = 1;
    char32_t c = length == 1 ? byte : byte & (0x7F >> length);
    for (int k = 1; k < length; ++k)
        c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += length;
    return c;
}

// Decodes the code point that ends just before `end`, moving `end` to its start.
char32_t decodeBefore(std::string_view text, std::size_t& end)
{
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    std::size_t i = start;
    const char32_t c = decodeAt(text, i);
    if (i != end) {
        // Not a well-formed sequence: step back one byte only.
        end -= 1;
        return static_cast<unsigned char>(text[end]);
    }
    end = start;
    return c;
}

bool isSpace(char32_t c)
{
    return c == 0x09 || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F
        || c == 0x205F || c == 0x3000;
}

template <class Predicate>
std::string trimming(std::string_view text, Predicate trims)
{
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        if (!trims(decodeAt(text, next)))
            break;
        begin = next;
    }
    std::size_t end = text.size();
    while (end > begin) {
        std::size_t previous = end;
        if (!trims(decodeBefore(text, previous)))
            break;
        end = previous;
    }
    return std::string(text.substr(begin, end - begin));
}

} // namespace

bool isLineBreak(char32_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

std::string trimmingWhitespaceAndNewlines(std::string_view text)
{
    return trimming(text, [](char32_t c) { return isSpace(c) || isLineBreak(c); });
}

std::string trimmingWhitespace(std::string_view text)
{
    return trimming(text, isSpace);
}

bool isBlank(std::string_view text)
{
    return trimmingWhitespaceAndNewlines(text).empty();
}

std::string_view firstLine(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        if (isLineBreak(decodeAt(text, i)))
            return text.substr(0, start);
    }
    return text;
}

std::string graphemePrefix(std::string_view text, std::size_t count, bool* truncated)
{
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, string);
    std::size_t seen = 0;
    qsizetype position = 0;
    while (seen < count) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            break;
        position = next;
        ++seen;
    }
    const bool cut = seen == count && finder.toNextBoundary() >= 0;
    if (truncated)
        *truncated = cut;
    if (!cut)
        return std::string(text);
    return string.left(position).toStdString();
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            text += separator;
        text += parts[i];
    }
    return text;
}

} // namespace tolvo
