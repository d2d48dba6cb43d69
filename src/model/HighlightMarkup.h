#pragma once

#include "platform/text/AttributedString.h"

#include <string>
#include <string_view>
#include <vector>

namespace tolvo {

struct HighlightMarkup {
    std::string plainText;
    std::vector<TextRange> runs; // UTF-16 ranges of plainText, in order
};

// Reads "*" pairs as highlight runs, character by character (user-perceived characters): every
// "*" is a marker, an empty pair gives no run, and an unpaired last "*" stays in the text.
HighlightMarkup parseHighlightMarkup(std::string_view text);

} // namespace tolvo
