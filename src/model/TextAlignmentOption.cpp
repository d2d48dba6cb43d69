#include "model/TextAlignmentOption.h"

#include "platform/localized/Localized.h"

namespace tolvo {

std::string_view toString(TextAlignmentOption alignment)
{
    switch (alignment) {
    case TextAlignmentOption::leading: return "leading";
    case TextAlignmentOption::center: return "center";
    case TextAlignmentOption::trailing: return "trailing";
    }
    return "leading";
}

std::optional<TextAlignmentOption> textAlignmentOptionFromString(std::string_view text)
{
    for (TextAlignmentOption alignment : allTextAlignmentOptions) {
        if (toString(alignment) == text)
            return alignment;
    }
    return std::nullopt;
}

std::string title(TextAlignmentOption alignment)
{
    switch (alignment) {
    case TextAlignmentOption::leading: return localized("Left");
    case TextAlignmentOption::center: return localized("Center");
    case TextAlignmentOption::trailing: return localized("Right");
    }
    return {};
}

std::string_view toString(TextVerticalAlignment alignment)
{
    switch (alignment) {
    case TextVerticalAlignment::top: return "top";
    case TextVerticalAlignment::middle: return "middle";
    case TextVerticalAlignment::bottom: return "bottom";
    }
    return "top";
}

std::optional<TextVerticalAlignment> textVerticalAlignmentFromString(std::string_view text)
{
    for (TextVerticalAlignment alignment : allTextVerticalAlignments) {
        if (toString(alignment) == text)
            return alignment;
    }
    return std::nullopt;
}

std::string title(TextVerticalAlignment alignment)
{
    switch (alignment) {
    case TextVerticalAlignment::top: return localized("Top");
    case TextVerticalAlignment::middle: return localized("Middle");
    case TextVerticalAlignment::bottom: return localized("Bottom");
    }
    return {};
}

} // namespace tolvo
