/*
 * Maps each restacking step to its localized menu title.
 */
#include "model/LayerMove.h"

#include "platform/localized/Localized.h"

namespace tolvo {

std::string title(LayerMove move)
{
    switch (move) {
    case LayerMove::forward:
        return localized("Bring Forward");
    case LayerMove::backward:
        return localized("Send Backward");
    case LayerMove::toFront:
        return localized("Bring to Front");
    case LayerMove::toBack:
        return localized("Send to Back");
    }
    // Reached only by a value outside the enumerators; each named step returns above.
    return {};
}

} // namespace tolvo
