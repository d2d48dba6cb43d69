// What a device's screen shows: the screenshot at fragment texture 2, or black without one.

layout(binding = 2) uniform sampler2D screenTexture;

// The screenshot fills the screen like an image view set to fill: centred, cut to the
// screen's proportions, never stretched. color.xy is the screen's size in model units.
vec3 screenImage(vec2 uv)
{
    if (draw.color.z < 0.5)
        return vec3(0.0);
    vec2 imageSize = vec2(textureSize(screenTexture, 0));
    float screenAspect = draw.color.x / max(draw.color.y, 1e-4);
    float imageAspect = imageSize.x / max(imageSize.y, 1.0);
    vec2 scale = imageAspect > screenAspect ? vec2(screenAspect / imageAspect, 1.0) : vec2(1.0, imageAspect / screenAspect);
    vec2 fitted = (uv - 0.5) * scale + 0.5;
    // A slight negative bias keeps a downscaled screenshot crisp; the mipmaps still stop aliasing.
    return texture(screenTexture, fitted, -0.35).rgb;
}
