#pragma once

#include <optional>

namespace tolvo {

// Whether see-through parts of a window show what lies under it. On X that takes a compositing
// manager, and without one they show black; Wayland and the offscreen platform always blend.
bool screenShowsTranslucency();

// Tests give the answer here; nullopt asks the display again.
void setScreenTranslucencyForTesting(std::optional<bool> answer);

} // namespace tolvo
