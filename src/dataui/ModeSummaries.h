#pragma once

#include "data/DataMode.h"
#include "model/ModeHealth.h"
#include "platform/uuid/UUID.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolvo {

class MockupDocument;

// The second line of a mode's row: "3 don’t fit · 4 to translate", either part alone, or none
// when the mode has neither problem.
std::optional<std::string> modeHealthSummary(std::int64_t overflowing, std::int64_t untranslated);
inline std::optional<std::string> modeHealthSummary(const ModeHealth& health)
{
    return modeHealthSummary(health.overflowing, health.untranslated);
}

// Whether some scene holds customized layers for the mode; stops at the first that does.
bool modeHasForks(const MockupDocument& document, const UUID& modeID);
// How many layers are customized for the mode, over every scene.
std::int64_t customizedLayerCount(const MockupDocument& document, const UUID& modeID);

// What a row of a mode list shows.
struct ModeRowState {
    DataMode mode;
    bool isDefault = false;
    bool isActive = false;
    ModeHealth health;
    bool hasForks = false;

    friend bool operator==(const ModeRowState&, const ModeRowState&) = default;
};
// One row per mode, in list order.
std::vector<ModeRowState> modeRowStates(const MockupDocument& document);

// The toolbar switcher's tooltip, the long form while the default mode shows.
std::string modeSwitcherTooltip(const std::string& name, bool isDefaultMode);

} // namespace tolvo
