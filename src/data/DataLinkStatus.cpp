#include "data/DataLinkStatus.h"

#include "platform/localized/Localized.h"

namespace tolvo {

std::optional<std::string> DataLinkStatus::message() const
{
    switch (m_kind) {
    case Kind::linked:
        return std::nullopt;
    case Kind::empty:
        return localized("The linked cell is empty, so the layer keeps its own content.");
    case Kind::missingCollection:
        return localized("The linked collection was deleted.");
    case Kind::missingField:
        return localized("The linked column was deleted.");
    case Kind::noSceneRow:
        return localized("This scene isn\u2019t linked to a row of this collection.");
    case Kind::missingRow:
        return localized("The linked row was deleted.");
    }
    return std::nullopt;
}

} // namespace tolvo
