#version 410 core
#include "scene_uniforms.glsl"
#define SCENE_VARYING in
#include "scene_varyings.glsl"
#include "color_space.glsl"
#include "screen_image.glsl"

layout(location = 0) out vec4 fragColor;

// A screen under plain glass: the display's image alone, whatever the studio light.
void main()
{
    fragColor = vec4(screenImage(sceneVertex.uv), 1.0);
}
