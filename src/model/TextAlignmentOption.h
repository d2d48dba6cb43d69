#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tolvo {

// Horizontal alignment of a text's lines and of its block inside the box, in fixed directions.
enum class TextAlignmentOption { leading, center, trailing };

// Vertical placement of a text's block inside its box.
enum class TextVerticalAlignment { top, middle, bottom };

inline constexpr std::array<TextAlignmentOption, 3> allTextAlignmentOptions {
    TextAlignmentOption::leading, TextAlignmentOption::center, TextAlignmentOption::trailing,
};
inline constexpr std::array<TextVerticalAlignment, 3> allTextVerticalAlignments {
    TextVerticalAlignment::top, TextVerticalAlignment::middle, TextVerticalAlignment::bottom,
};

std::string_view toString(TextAlignmentOption alignment);
std::optional<TextAlignmentOption> textAlignmentOptionFromString(std::string_view text);
std::string title(TextAlignmentOption alignment);

std::string_view toString(TextVerticalAlignment alignment);
std::optional<TextVerticalAlignment> textVerticalAlignmentFromString(std::string_view text);
std::string title(TextVerticalAlignment alignment);

} // namespace tolvo
