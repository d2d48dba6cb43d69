#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace tolvo {

// A run of UTF-16 code units.
struct CodeUnitRange {
    std::size_t start = 0;
    std::size_t length = 0;

    std::size_t end() const { return start + length; }
    friend bool operator==(const CodeUnitRange&, const CodeUnitRange&) = default;
};

// The emoji sequences of UTF-16 text, in order, each one user-perceived character that is shown as
// one colour picture: a character shown as emoji by default (😀, 👍, a regional indicator), any
// emoji followed by variation selector 16 (❤️), a keycap (1️⃣, #⃣), an emoji with a skin tone
// (☝🏽), a sequence joined by zero-width joiners (🧑🏽‍💻) and a pair of regional indicators (🇩🇪) or
// a tag sequence (🏴󠁧󠁢󠁳󠁣󠁴󠁿). Characters that read as text by default stay text without variation
// selector 16 (©, ↔, ☺, a digit, "#"), and so does any character followed by variation selector 15.
std::vector<CodeUnitRange> emojiSequences(std::u16string_view text);

// The code points of an emoji sequence that a colour emoji font needs glyphs for: all but the
// variation selectors, which shaping consumes.
bool isVariationSelector(char32_t c);

} // namespace tolvo
