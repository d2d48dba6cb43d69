#pragma once

#include "platform/coding/EnumNames.h"

#include <string>

namespace tolvo {

// Horizontal alignment of a text's lines and of its block inside the box, in fixed directions.
enum class TextAlignmentOption { leading, center, trailing };

// Vertical placement of a text's block inside its box.
enum class TextVerticalAlignment { top, middle, bottom };

template <>
struct EnumNaming<TextAlignmentOption> {
    static constexpr EnumNames<TextAlignmentOption, 3> names { "TextAlignmentOption", { {
        { TextAlignmentOption::leading, "leading" },
        { TextAlignmentOption::center, "center" },
        { TextAlignmentOption::trailing, "trailing" },
    } } };
};

template <>
struct EnumNaming<TextVerticalAlignment> {
    static constexpr EnumNames<TextVerticalAlignment, 3> names { "TextVerticalAlignment", { {
        { TextVerticalAlignment::top, "top" },
        { TextVerticalAlignment::middle, "middle" },
        { TextVerticalAlignment::bottom, "bottom" },
    } } };
};

std::string title(TextAlignmentOption alignment);
std::string title(TextVerticalAlignment alignment);

} // namespace tolvo
