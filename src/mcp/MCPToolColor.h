#pragma once

// Colours as tools read and write them: "#RRGGBB" in sRGB.

#include "model/Color.h"

#include <string>
#include <string_view>

namespace tolvo::MCPTools {

// Six hexadecimal digits (either case) after an optional "#"; otherwise throws MCPToolError
// "<key> must be a color like #FF5A36."
Color parseColor(std::string_view text, std::string_view key);
// "#RRGGBB" in upper case; channels are limited to 0…1 and rounded.
std::string hexColor(const Color& color);

} // namespace tolvo::MCPTools
