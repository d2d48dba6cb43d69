#version 410 core
#extension GL_ARB_shading_language_420pack : require

// The quad as fractions of the region, y downwards: (minX, minY, maxX, maxY).
layout(std140, binding = 2) uniform OverlayQuad {
    vec4 rect;
} quad;

out vec2 uv;

void main()
{
    vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1);
    vec2 fraction = mix(quad.rect.xy, quad.rect.zw, corner);
    uv = corner;
    gl_Position = vec4(fraction.x * 2.0 - 1.0, 1.0 - fraction.y * 2.0, 0.0, 1.0);
}
