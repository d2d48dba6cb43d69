// What a device's screen shows: the image at fragment texture 2 (its screenshot, or black when
// that could not be uploaded), or the built-in wallpaper when it has no image to show.
// Needs color_space.glsl.

layout(binding = 2) uniform sampler2D screenTexture;

// (sRGB-encoded colour, place from the top of the screen) of the wallpaper's stops.
layout(std140, binding = 3) uniform ScreenWallpaper {
    vec4 stops[3];
} wallpaper;

// Blended between the encoded colours, as the inspector paints the same gradient.
vec3 wallpaperImage(float t)
{
    vec3 color = wallpaper.stops[0].rgb;
    for (int i = 1; i < 3; ++i) {
        float start = wallpaper.stops[i - 1].w;
        if (t > start) {
            float span = max(wallpaper.stops[i].w - start, 1e-6);
            color = mix(wallpaper.stops[i - 1].rgb, wallpaper.stops[i].rgb, clamp((t - start) / span, 0.0, 1.0));
        }
    }
    return linearFromSRGB(color);
}

// The screenshot fills the screen like an image view set to fill: centred, cut to the
// screen's proportions, never stretched. color.xy is the screen's size in model units.
vec3 screenImage(vec2 uv)
{
    if (draw.color.z < 0.5)
        return wallpaperImage(uv.y);
    vec2 imageSize = vec2(textureSize(screenTexture, 0));
    float screenAspect = draw.color.x / max(draw.color.y, 1e-4);
    float imageAspect = imageSize.x / max(imageSize.y, 1.0);
    vec2 scale = imageAspect > screenAspect ? vec2(screenAspect / imageAspect, 1.0) : vec2(1.0, imageAspect / screenAspect);
    vec2 fitted = (uv - 0.5) * scale + 0.5;
    // A slight negative bias keeps a downscaled screenshot crisp; the mipmaps still stop aliasing.
    return texture(screenTexture, fitted, -0.35).rgb;
}
