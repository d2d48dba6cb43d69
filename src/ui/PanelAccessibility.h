#pragma once

namespace tolvo {

// Lets assistive technology read the kit's values: a field's current choice and a slider's
// value, range and readout. Installed once by the window theme.
void installPanelAccessibility();

} // namespace tolvo
