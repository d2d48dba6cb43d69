#version 410 core
#extension GL_ARB_shading_language_420pack : require

layout(binding = 1) uniform sampler2D textTexture;

in vec2 uv;
layout(location = 0) out vec4 fragColor;

void main()
{
    // The bitmap's premultiplied sRGB values, undecoded; the pipeline blends them over the
    // picture's stored sRGB values, as the text's coverage was drawn.
    fragColor = texture(textTexture, uv);
}
