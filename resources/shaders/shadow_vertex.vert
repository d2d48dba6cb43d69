#version 410 core
#include "scene_uniforms.glsl"

layout(location = 0) in vec3 position;

void main()
{
    gl_Position = scene.lightViewProjection * draw.model * vec4(position, 1.0);
}
