#version 410 core
#extension GL_ARB_shading_language_420pack : require

layout(binding = 3) uniform sampler2D searchedShadow;

layout(location = 0) out vec4 fragColor;

// The backdrop's shadow as searched, one texel a few scene pixels wide, smoothed over its
// neighbours. The search turns its disc per texel by a noise that only averages out over a few
// texels; sampled bilinearly as it is, that pattern stretches into faint diagonal streaks across
// the backdrop. A 5 × 5 binomial filter averages it away; the penumbrae are far wider than it.
void main()
{
    const float weights[5] = float[](1.0, 4.0, 6.0, 4.0, 1.0);
    ivec2 centre = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(searchedShadow, 0) - 1;
    float sum = 0.0;
    for (int y = -2; y <= 2; ++y) {
        for (int x = -2; x <= 2; ++x) {
            ivec2 p = clamp(centre + ivec2(x, y), ivec2(0), last);
            sum += weights[x + 2] * weights[y + 2] * texelFetch(searchedShadow, p, 0).r;
        }
    }
    fragColor = vec4(vec3(sum / 256.0), 1.0);
}
