/*
 * Packs the wallpaper's stops for the shaders, encoding each linear colour to sRGB and putting its
 * location in w.
 */
#include "render/ScreenWallpaper.h"

#include "render/SceneUniforms.h"

namespace tolvo {

ScreenWallpaperUniforms screenWallpaperUniforms()
{
    ScreenWallpaperUniforms uniforms;
    for (std::size_t i = 0; i < screenWallpaperStops.size(); ++i)
        uniforms.stops[i] = { sRGBFromLinear(screenWallpaperStops[i].linearColor), screenWallpaperStops[i].location };
    return uniforms;
}

} // namespace tolvo
