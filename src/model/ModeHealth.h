#pragma once

#include <cstdint>

namespace tolvo {

// The warnings of one mode.
struct ModeHealth {
    // Visible text layers of visible scenes whose text does not fit their box in the mode.
    std::int64_t overflowing = 0;
    // Cells with a base value but no translation in the mode; always 0 for the base mode.
    std::int64_t untranslated = 0;

    friend bool operator==(const ModeHealth&, const ModeHealth&) = default;
};

} // namespace tolvo
