#pragma once

namespace tolvo {

// A device's front-glass treatment as the shaders number it.
enum class RenderScreenFinish { plain = 0, glossy = 1, matte = 2 };

} // namespace tolvo
