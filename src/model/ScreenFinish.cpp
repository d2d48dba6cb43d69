#include "model/ScreenFinish.h"

#include "platform/localized/Localized.h"

namespace tolvo {

std::string displayName(ScreenFinish finish)
{
    switch (finish) {
    case ScreenFinish::plain: return localized("None");
    case ScreenFinish::glossy: return localized("Glossy");
    case ScreenFinish::matte: return localized("Matte");
    }
    return {};
}

} // namespace tolvo
