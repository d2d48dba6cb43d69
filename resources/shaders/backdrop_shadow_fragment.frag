#version 410 core
#include "scene_uniforms.glsl"
#define SCENE_VARYING in
#include "scene_varyings.glsl"
// Each texel stands for sixteen pixels and is sampled bilinearly, so its grain would show as
// blotches: it searches twice as densely as a pixel would, and the blur that follows smooths
// what grain is left.
#define SHADOW_ROUNDS 2
#include "studio_lighting.glsl"

layout(location = 0) out vec4 fragColor;

// The key light's visibility on the backdrop, for the scene pass to sample.
void main()
{
    float visibility = shadowVisibility(sceneVertex.worldPosition, normalize(sceneVertex.worldNormal));
    fragColor = vec4(vec3(visibility), 1.0);
}
