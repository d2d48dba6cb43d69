#include "model/StringFunctions.h"

#include "platform/text/Graphemes.h"
#include "platform/text/UTF8.h"

#include <optional>

namespace tolvo {

namespace {

// The well-formed code point that ends at `end`, no earlier than `begin`, moving `end` to its
// start; nothing when the bytes before `end` end no well-formed sequence.
std::optional<char32_t> decodeBefore(std::string_view text, std::size_t begin, std::size_t& end)
{
    const std::string_view head = text.substr(0, end);
    for (std::size_t length = 1; length <= 4 && length <= end - begin; ++length) {
        std::size_t i = end - length;
        const std::optional<char32_t> c = decodeUTF8(head, i);
        if (c && i == end) {
            end -= length;
            return c;
        }
    }
    return std::nullopt;
}

bool isSpace(char32_t c)
{
    return c == 0x09 || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F
        || c == 0x205F || c == 0x3000;
}

template <class Predicate>
std::string trimming(std::string_view text, Predicate trims)
{
    // Malformed bytes are never white space, so trimming stops at them.
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        const std::optional<char32_t> c = decodeUTF8(text, next);
        if (!c || !trims(*c))
            break;
        begin = next;
    }
    std::size_t end = text.size();
    while (end > begin) {
        std::size_t previous = end;
        const std::optional<char32_t> c = decodeBefore(text, begin, previous);
        if (!c || !trims(*c))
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
        const std::optional<char32_t> c = decodeUTF8(text, i);
        if (c && isLineBreak(*c))
            return text.substr(0, start);
    }
    return text;
}

std::string graphemePrefix(std::string_view text, std::size_t count, bool* truncated)
{
    const GraphemeText graphemes = splitGraphemes(text);
    const bool cut = graphemes.count() > count;
    if (truncated)
        *truncated = cut;
    if (!cut)
        return std::string(text);
    return graphemes.text.substr(0, graphemes.boundaries[count]);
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
