#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tolvo {

// How many user-perceived characters of a file name messages and wrapping labels show.
inline constexpr std::size_t shownFileNameLength = 32;

// A file name as a message shows it: an unbroken name cannot wrap and would widen its window, so
// a name longer than `maximumLength` characters keeps its start and its end (where the extension
// is) around a "…".
std::string middleCutFileName(std::string_view name, std::size_t maximumLength = shownFileNameLength);

// `message` with every occurrence of the file name `name` cut in the middle.
std::string withMiddleCutFileName(std::string_view message, std::string_view name, std::size_t maximumLength = shownFileNameLength);

} // namespace tolvo
