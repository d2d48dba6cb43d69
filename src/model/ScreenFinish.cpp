#include "model/ScreenFinish.h"

#include "platform/localized/Localized.h"

namespace tolvo {

std::string_view toString(ScreenFinish finish)
{
    switch (finish) {
    case ScreenFinish::plain: return "plain";
    case ScreenFinish::glossy: return "glossy";
    case ScreenFinish::matte: return "matte";
    }
    return {};
}

std::optional<ScreenFinish> screenFinishFromString(std::string_view text)
{
    for (ScreenFinish finish : allScreenFinishes) {
        if (toString(finish) == text)
            return finish;
    }
    return std::nullopt;
}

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
