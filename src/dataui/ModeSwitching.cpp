/*
 * Changes the shown data mode in two steps, selecting it in the document's modes and then applying
 * it to the document; showing the default mode and adding one both end in that same pair.
 */
#include "dataui/ModeSwitching.h"

#include "model/MockupDocument.h"
#include "platform/localized/Localized.h"
#include "model/StringFunctions.h"

namespace tolvo {

void switchToMode(MockupDocument& document, const UUID& modeID)
{
    document.modes->selectMode(modeID);
    document.applyActiveMode();
}

void showDefaultMode(MockupDocument& document)
{
    // front() needs at least one mode in the list.
    switchToMode(document, document.modes->modes.get().front().id);
}

std::string newModeName(std::string_view typed)
{
    std::string name = trimmingWhitespaceAndNewlines(typed);
    return name.empty() ? localized("Mode") : name;
}

DataMode addAndShowMode(MockupDocument& document, std::string_view typed, std::optional<UUID> sourceModeID)
{
    const DataMode mode = document.addMode(newModeName(typed), sourceModeID, UUID());
    switchToMode(document, mode.id);
    return mode;
}

} // namespace tolvo
