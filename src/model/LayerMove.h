#pragma once

#include <array>
#include <string>

namespace tolvo {

// The restacking steps of selected layers.
enum class LayerMove { forward, backward, toFront, toBack };

inline constexpr std::array<LayerMove, 4> allLayerMoves { LayerMove::forward, LayerMove::backward, LayerMove::toFront, LayerMove::toBack };

// The localized menu title, like "Bring Forward".
std::string title(LayerMove move);

} // namespace tolvo
