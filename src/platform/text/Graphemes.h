#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tolvo {

// UTF-8 text cut into user-perceived characters (extended grapheme clusters). `text` is the input
// with any invalid byte sequence replaced; `boundaries` are byte offsets into it, from 0 to its size.
struct GraphemeText {
    std::string text;
    std::vector<std::size_t> boundaries;

    std::size_t count() const { return boundaries.empty() ? 0 : boundaries.size() - 1; }
    std::string_view at(std::size_t index) const
    {
        return std::string_view(text).substr(boundaries[index], boundaries[index + 1] - boundaries[index]);
    }
};

GraphemeText splitGraphemes(std::string_view utf8);

// The number of UTF-16 code units the UTF-8 text takes.
std::size_t utf16Length(std::string_view utf8);

} // namespace tolvo
