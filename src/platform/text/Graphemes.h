#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tolvo {

// UTF-8 text cut into user-perceived characters (extended grapheme clusters, as Unicode's
// standard annex 29 defines them). `text` is the input with any byte that starts no well-formed
// sequence replaced by U+FFFD; `boundaries` are byte offsets into it, from 0 to its size, each on
// a code point boundary.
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

// The grapheme boundaries of UTF-16 text, in code units from 0 to its length; never between the
// two halves of a surrogate pair.
std::vector<std::size_t> graphemeBoundaries(std::u16string_view utf16);

// The number of UTF-16 code units the UTF-8 text takes.
std::size_t utf16Length(std::string_view utf8);

} // namespace tolvo
