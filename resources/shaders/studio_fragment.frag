#version 410 core
#include "scene_uniforms.glsl"
#define SCENE_VARYING in
#include "scene_varyings.glsl"

layout(location = 0) out vec4 fragColor;

vec3 stopColor(int index)
{
    return index == 0 ? scene.gradientStop0.rgb : index == 1 ? scene.gradientStop1.rgb : scene.gradientStop2.rgb;
}

float stopLocation(int index)
{
    return index == 0 ? scene.gradientStop0.w : index == 1 ? scene.gradientStop1.w : scene.gradientStop2.w;
}

// The background at this fragment, sRGB-encoded: the gradient runs across the whole scene,
// so a region of the scene shows the same part of it as the whole.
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
            return mix(stopColor(i - 1), stopColor(i), (t - stopLocation(i - 1)) / span);
        }
    }
    return stopColor(count - 1);
}

void main()
{
    vec3 normal = normalize(sceneVertex.worldNormal);
    float visibility = shadowVisibility(sceneVertex.lightSpacePosition, normal);
    float shadowStrength = 0.35 + 0.3 * scene.lightTerms.z;
    vec3 color = linearFromSRGB(background()) * (1.0 - shadowStrength * (1.0 - visibility));
    fragColor = vec4(color, 1.0);
}
