#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tolvo {

// Text helpers on UTF-8 strings, with Unicode's notion of white space and line breaks.

// Without white space and line breaks at either end.
std::string trimmingWhitespaceAndNewlines(std::string_view text);
// Without spaces and tabs at either end; line breaks stay.
std::string trimmingWhitespace(std::string_view text);
// True when nothing but white space and line breaks is left.
bool isBlank(std::string_view text);

// Whether the code point ends a line: U+000A…U+000D, U+0085, U+2028, U+2029.
bool isLineBreak(char32_t c);

// The text up to its first line break.
std::string_view firstLine(std::string_view text);

// The first `count` user-perceived characters; the whole text when it has no more.
std::string graphemePrefix(std::string_view text, std::size_t count, bool* truncated = nullptr);

// The parts with `separator` between each two.
std::string joined(const std::vector<std::string>& parts, std::string_view separator);

} // namespace tolvo
