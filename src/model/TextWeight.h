#pragma once

#include "platform/coding/EnumNames.h"

#include <string>

namespace tolvo {

// The weight of the system font in a text style; stored by case name.
enum class TextWeight { regular, medium, semibold, bold, heavy, black };

template <>
struct EnumNaming<TextWeight> {
    static constexpr EnumNames<TextWeight, 6> names { "TextWeight", { {
        { TextWeight::regular, "regular" },
        { TextWeight::medium, "medium" },
        { TextWeight::semibold, "semibold" },
        { TextWeight::bold, "bold" },
        { TextWeight::heavy, "heavy" },
        { TextWeight::black, "black" },
    } } };
};

std::string title(TextWeight weight);

} // namespace tolvo
