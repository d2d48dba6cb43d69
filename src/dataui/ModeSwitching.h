#pragma once

#include "platform/uuid/UUID.h"

#include <optional>
#include <string>
#include <string_view>

namespace tolvo {

class MockupDocument;
struct DataMode;

// Makes the mode active and every scene show it; nothing for an unknown or the active mode.
void switchToMode(MockupDocument& document, const UUID& modeID);
// Shows the default mode (the first) in every scene.
void showDefaultMode(MockupDocument& document);

// The name a new mode gets from what was typed: trimmed, "Mode" when blank (the model then makes
// it unique).
std::string newModeName(std::string_view typed);
// Adds a mode under a new id (a copy of the source mode's values, or empty) and shows it.
DataMode addAndShowMode(MockupDocument& document, std::string_view typed, std::optional<UUID> sourceModeID);

} // namespace tolvo
