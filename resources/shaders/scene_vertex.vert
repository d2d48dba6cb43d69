#version 410 core
#include "scene_uniforms.glsl"
#define SCENE_VARYING out
#include "scene_varyings.glsl"

layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in float occlusion;

void main()
{
    vec4 world = draw.model * vec4(position, 1.0);
    sceneVertex.worldPosition = world.xyz;
    sceneVertex.worldNormal = normalize(mat3(draw.normalMatrix) * normal);
    sceneVertex.uv = uv;
    sceneVertex.occlusion = occlusion;
    sceneVertex.lightSpacePosition = scene.lightViewProjection * world;
    gl_Position = scene.viewProjection * world;
}
