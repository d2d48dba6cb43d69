#include "model/TextWeight.h"

#include "platform/localized/Localized.h"

namespace tolvo {

std::string_view toString(TextWeight weight)
{
    switch (weight) {
    case TextWeight::regular: return "regular";
    case TextWeight::medium: return "medium";
    case TextWeight::semibold: return "semibold";
    case TextWeight::bold: return "bold";
    case TextWeight::heavy: return "heavy";
    case TextWeight::black: return "black";
    }
    return "regular";
}

std::optional<TextWeight> textWeightFromString(std::string_view text)
{
    for (TextWeight weight : allTextWeights) {
        if (toString(weight) == text)
            return weight;
    }
    return std::nullopt;
}

std::string title(TextWeight weight)
{
    switch (weight) {
    case TextWeight::regular: return localized("Regular");
    case TextWeight::medium: return localized("Medium");
    case TextWeight::semibold: return localized("Semibold");
    case TextWeight::bold: return localized("Bold");
    case TextWeight::heavy: return localized("Heavy");
    case TextWeight::black: return localized("Black");
    }
    return {};
}

} // namespace tolvo
