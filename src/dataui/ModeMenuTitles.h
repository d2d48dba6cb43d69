#pragma once

#include "data/DataMode.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tolvo {

// How a mode is named in a menu or a pop-up list: its name cut to a bounded length (a whole long
// name would make the menu as wide as the screen), the first mode's followed by " (Default)", and
// the whole title as the item's tooltip when the name was cut (none when whole).
struct ModeMenuTitle {
    std::string title;
    std::string tooltip;

    friend bool operator==(const ModeMenuTitle&, const ModeMenuTitle&) = default;
};

// The title of `modes[index]`, which must exist.
ModeMenuTitle modeMenuTitle(const std::vector<DataMode>& modes, std::size_t index);

} // namespace tolvo
