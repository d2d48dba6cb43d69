#include "model/TextWeight.h"

#include "platform/localized/Localized.h"

namespace tolvo {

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
