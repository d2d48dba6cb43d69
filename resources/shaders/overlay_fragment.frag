#version 410 core
#extension GL_ARB_shading_language_420pack : require

layout(binding = 1) uniform sampler2D textTexture;

in vec2 uv;
layout(location = 0) out vec4 fragColor;

void main()
{
    // Text bitmaps are premultiplied already.
    fragColor = texture(textTexture, uv);
}
