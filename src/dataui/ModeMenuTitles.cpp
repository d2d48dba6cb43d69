/*
 * Cuts the name before adding " (Default)", so a long name cannot push the suffix out; the tooltip
 * puts the same suffix after the whole name.
 */
#include "dataui/ModeMenuTitles.h"

#include "platform/localized/Localized.h"
#include "sidebar/SceneTreeMenus.h"

namespace tolvo {

ModeMenuTitle modeMenuTitle(const std::vector<DataMode>& modes, std::size_t index)
{
    const std::string& name = modes[index].name;
    const auto titled = [index](const std::string& shown) { return index == 0 ? localized("%@ (Default)", shown) : shown; };
    const std::string shown = shortenedName(name);
    ModeMenuTitle title { titled(shown), {} };
    if (shown != name)
        title.tooltip = titled(name);
    return title;
}

} // namespace tolvo
