#version 410 core
#include "scene_uniforms.glsl"
#define SCENE_VARYING in
#include "scene_varyings.glsl"
#include "color_space.glsl"
#include "studio_lighting.glsl"

layout(location = 0) out vec4 fragColor;
layout(binding = 3) uniform sampler2D backdropShadow;

// The key light's visibility here, from the backdrop's shadow drawn for the whole scene.
float backdropVisibility()
{
    vec2 p = (gl_FragCoord.xy + scene.regionOrigin) / max(scene.gradient.zw, vec2(1.0));
    return texture(backdropShadow, p).r;
}

vec3 stopColor(int index)
{
    return index == 0 ? scene.gradientStop0.rgb : index == 1 ? scene.gradientStop1.rgb : scene.gradientStop2.rgb;
}

float stopLocation(int index)
{
    return index == 0 ? scene.gradientStop0.w : index == 1 ? scene.gradientStop1.w : scene.gradientStop2.w;
}

// The background here, sRGB-encoded. The gradient runs across the whole scene as the
// inspector's preview shows it (an angle of 180° from top to bottom), interpolated between
// the stored colours, so a region of the scene shows the same part of it as the whole.
vec3 background()
{
    int count = int(scene.gradient.x + 0.5);
    if (count <= 1)
        return scene.gradientStop0.rgb;
    vec2 p = (gl_FragCoord.xy + scene.regionOrigin) / max(scene.gradient.zw, vec2(1.0));
    float angle = scene.gradient.y;
    vec2 start = vec2(0.5 - 0.5 * sin(angle), 0.5 + 0.5 * cos(angle));
    vec2 end = vec2(0.5 + 0.5 * sin(angle), 0.5 - 0.5 * cos(angle));
    vec2 axis = end - start;
    float t = dot(p - start, axis) / max(dot(axis, axis), 1e-6);
    if (t <= stopLocation(0))
        return stopColor(0);
    for (int i = 1; i < count; ++i) {
        if (t <= stopLocation(i)) {
            float span = max(stopLocation(i) - stopLocation(i - 1), 1e-6);
            return mix(stopColor(i - 1), stopColor(i), clamp((t - stopLocation(i - 1)) / span, 0.0, 1.0));
        }
    }
    return stopColor(count - 1);
}

// The backdrop keeps the chosen colour wherever the key light falls unobstructed; a pool of
// light (spotlight, daylight) brightens the set towards the key light and lets the rest fall
// off, and the devices' shadows darken it.
void main()
{
    int count = int(scene.gradient.x + 0.5);
    vec3 position = sceneVertex.worldPosition;

    float pool = scene.lightTerms.w;
    vec2 poolCentre = vec2(0.0, 0.1) + scene.lightDirection.xy * 0.6;
    float distanceFromPool = length((position.xy - poolCentre) / vec2(1.5, 1.9));
    float light = 1.0 + pool * (0.06 * (1.0 - smoothstep(0.0, 0.6, distanceFromPool)) - 0.5 * smoothstep(0.25, 1.5, distanceFromPool));

    float shadowDepth = scene.lightTerms.z;
    float visibility = light > 0.0 ? backdropVisibility() : 1.0;
    light *= 1.0 - shadowDepth * (1.0 - visibility);

    vec3 color = (count <= 1 ? scene.clearColor.rgb : linearFromSRGB(background())) * light;
    // Dithered by about half a step of the 8-bit output (measured on a square-root curve close
    // to sRGB's), so gradients and falloffs show no bands.
    vec3 encoded = sqrt(color) + (scenePixelNoise() - 0.5) / 255.0;
    fragColor = vec4(encoded * encoded, 1.0);
}
