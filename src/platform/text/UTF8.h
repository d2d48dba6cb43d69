#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tolvo {

// The well-formed code point that starts at `i`, advancing `i` past it. For a byte that starts
// no well-formed sequence (a stray continuation byte, an overlong form, a surrogate, a sequence
// cut short by the end) nothing, and `i` advances by that one byte.
std::optional<char32_t> decodeUTF8(std::string_view text, std::size_t& i);

// Whether every byte belongs to a well-formed sequence.
bool isValidUTF8(std::string_view text);

// The text with every byte that starts no well-formed sequence replaced by U+FFFD.
std::string validUTF8(std::string_view text);

void appendUTF8(std::string& text, char32_t c);

} // namespace tolvo
