#include "model/TextAlignmentOption.h"

#include "platform/localized/Localized.h"

namespace tolvo {

std::string title(TextAlignmentOption alignment)
{
    switch (alignment) {
    case TextAlignmentOption::leading: return localized("Left");
    case TextAlignmentOption::center: return localized("Center");
    case TextAlignmentOption::trailing: return localized("Right");
    }
    return {};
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
