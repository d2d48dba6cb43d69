#pragma once

namespace tolvo {

// Where the scene and shadow passes bind their data; the shaders declare the same uniform
// blocks and texture units.
inline constexpr unsigned sceneUniformsIndex = 1;
inline constexpr unsigned drawUniformsIndex = 2;
inline constexpr unsigned screenWallpaperIndex = 3;
inline constexpr unsigned shadowMapTextureIndex = 0;
inline constexpr unsigned textTextureIndex = 1;
inline constexpr unsigned screenTextureIndex = 2;
inline constexpr unsigned backdropShadowTextureIndex = 3;

} // namespace tolvo
