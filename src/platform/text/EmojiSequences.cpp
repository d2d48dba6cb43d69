#include "platform/text/EmojiSequences.h"

#include "platform/text/Graphemes.h"

#include <algorithm>

#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace tolvo {

namespace {

constexpr char32_t textPresentationSelector = 0xFE0E;
constexpr char32_t emojiPresentationSelector = 0xFE0F;
constexpr char32_t zeroWidthJoiner = 0x200D;
constexpr char32_t combiningKeycap = 0x20E3;

bool hasProperty(char32_t c, UProperty property) { return u_hasBinaryProperty(static_cast<UChar32>(c), property); }

bool isKeycapBase(char32_t c) { return (c >= U'0' && c <= U'9') || c == U'#' || c == U'*'; }

std::vector<char32_t> codePoints(std::u16string_view text)
{
    std::vector<char32_t> result;
    for (std::size_t i = 0; i < text.size();) {
        UChar32 c = 0;
        U16_NEXT(text.data(), i, text.size(), c);
        result.push_back(static_cast<char32_t>(c));
    }
    return result;
}

// Whether one user-perceived character is an emoji sequence shown as a colour picture.
bool isEmojiCluster(std::u16string_view cluster)
{
    const std::vector<char32_t> points = codePoints(cluster);
    if (points.empty())
        return false;
    const char32_t first = points.front();
    if (!hasProperty(first, UCHAR_EMOJI) && !hasProperty(first, UCHAR_EXTENDED_PICTOGRAPHIC))
        return false;
    bool joined = false;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const char32_t c = points[i];
        if (c == textPresentationSelector && i == 1)
            return false;
        if (c == emojiPresentationSelector && i == 1)
            return true;
        if (c == combiningKeycap)
            return isKeycapBase(first);
        if (i == 1 && hasProperty(c, UCHAR_EMOJI_MODIFIER) && hasProperty(first, UCHAR_EMOJI_MODIFIER_BASE))
            return true;
        if (points[i - 1] == zeroWidthJoiner && hasProperty(c, UCHAR_EXTENDED_PICTOGRAPHIC))
            joined = true;
    }
    // A digit, "#" or "*" is an emoji component only in a keycap.
    if (isKeycapBase(first))
        return false;
    return hasProperty(first, UCHAR_EMOJI_PRESENTATION) || joined;
}

} // namespace

bool isVariationSelector(char32_t c) { return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF); }

std::vector<CodeUnitRange> emojiSequences(std::u16string_view text)
{
    std::vector<CodeUnitRange> sequences;
    // Every sequence has a code unit from "‼" (U+203C, the first emoji after "©" and "®") on:
    // its picture, a selector, a keycap or a surrogate. Most texts have none.
    if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x203C; }))
        return sequences;
    const std::vector<std::size_t> boundaries = graphemeBoundaries(text);
    for (std::size_t i = 0; i + 1 < boundaries.size(); ++i) {
        const std::size_t start = boundaries[i];
        const std::size_t length = boundaries[i + 1] - start;
        if (isEmojiCluster(text.substr(start, length)))
            sequences.push_back({ start, length });
    }
    return sequences;
}

} // namespace tolvo
