#pragma once

#include "model/NamedColor.h"

#include <vector>

namespace tolvo {

// The swatches the text inspector offers, built on first use with localized names.
const std::vector<NamedColor>& textNeutralColors(); // for the text colour; "Ink" is the default
const std::vector<NamedColor>& textAccentColors();  // for the highlight colour; "Coral" is the default

} // namespace tolvo
