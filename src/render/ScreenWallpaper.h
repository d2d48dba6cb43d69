#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>

namespace tolvo {

// One stop of the built-in wallpaper: its colour in linear light and its place from the top of
// the screen (0) to the bottom (1).
struct ScreenWallpaperStop {
    glm::vec3 linearColor;
    float location;
};

// The built-in wallpaper, which a device's screen shows whenever it has no screenshot to show and
// the inspector's "Default" tile previews: a gradient from top to bottom, blended between the
// sRGB-encoded colours as a painted gradient is.
inline constexpr std::array<ScreenWallpaperStop, 3> screenWallpaperStops { {
    { { 0.05f, 0.06f, 0.32f }, 0.0f },
    { { 0.42f, 0.12f, 0.62f }, 0.5f },
    { { 1.0f, 0.42f, 0.32f }, 1.0f },
} };

// The wallpaper as the screen shaders read it (std140): each stop's sRGB-encoded colour and place.
struct ScreenWallpaperUniforms {
    std::array<glm::vec4, 3> stops;
};
static_assert(sizeof(ScreenWallpaperUniforms) == 48);

ScreenWallpaperUniforms screenWallpaperUniforms();

} // namespace tolvo
