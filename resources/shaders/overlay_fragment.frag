#version 410 core
#extension GL_ARB_shading_language_420pack : require
#include "color_space.glsl"

layout(binding = 1) uniform sampler2D textTexture;

in vec2 uv;
layout(location = 0) out vec4 fragColor;

void main()
{
    // The bitmap is premultiplied in sRGB; the texture unit has linearised that product, which
    // is not the linear colour times coverage. Undo the premultiplication where it was made,
    // so text edges blend with what lies below in linear light.
    vec4 texel = texture(textTexture, uv);
    if (texel.a <= 0.0) {
        fragColor = vec4(0.0);
        return;
    }
    vec3 encoded = srgbFromLinear(texel.rgb) / texel.a;
    fragColor = vec4(linearFromSRGB(min(encoded, vec3(1.0))) * texel.a, texel.a);
}
