#pragma once

#include "model/Color.h"

#include <QColor>
#include <functional>
#include <optional>
#include <string>

namespace tolvo {

// The model's colour as a Qt colour in sRGB, opaque. Components outside 0…1 pass as they are
// (Qt keeps them as an extended-range colour).
QColor colorFromComponents(const Color& color);

// A Qt colour as the model's three floats, alpha dropped; nothing when it holds no colour.
std::optional<Color> componentsFromColor(const QColor& color);

// Writes a colour picked in a Qt colour control through `write`, when it converts; true if written.
bool writePickedColor(const QColor& picked, const std::function<void(Color)>& write);

// "#RRGGBB" of a colour: each component clamped to 0…1, times 255, rounded half away from zero.
// A component that is NaN or −∞ gives 00 and +∞ gives FF.
std::string colorHexString(const Color& color);

} // namespace tolvo
