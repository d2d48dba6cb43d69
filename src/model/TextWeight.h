#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tolvo {

// The weight of the system font in a text style; stored by case name.
enum class TextWeight { regular, medium, semibold, bold, heavy, black };

inline constexpr std::array<TextWeight, 6> allTextWeights {
    TextWeight::regular, TextWeight::medium, TextWeight::semibold, TextWeight::bold, TextWeight::heavy, TextWeight::black,
};

std::string_view toString(TextWeight weight);
// Only the exact case names (case-sensitive) give a weight.
std::optional<TextWeight> textWeightFromString(std::string_view text);
std::string title(TextWeight weight);

} // namespace tolvo
