#pragma once

namespace tolvo {

// Where dragged layers land relative to the layer they are dropped on: `above` is higher in the
// stack, at a larger index.
enum class LayerDropPlacement { above, below };

} // namespace tolvo
