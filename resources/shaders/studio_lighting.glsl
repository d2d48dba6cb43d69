// The studio: one key light that casts the shadows, a fill that wraps the set, rim strips
// behind it and the backdrop's pool of light. All of it in linear light.
// lightTerms: x fill strength, y rim strength, z shadow depth on the backdrop, w pool of light.

const float PI = 3.14159265;

layout(binding = 0) uniform sampler2D shadowMap;

// Interleaved gradient noise of a pixel of the whole scene, so a region and the whole scene
// draw the same pattern at the same place.
float scenePixelNoise()
{
    vec2 p = floor(gl_FragCoord.xy + scene.regionOrigin);
    return fract(52.9829189 * fract(dot(p, vec2(0.06711056, 0.00583715))));
}

// A rotated Poisson disc; rotating it per pixel turns the banding of a small kernel into a
// fine grain that the eye reads as a smooth penumbra.
const vec2 poissonDisc[16] = vec2[](
    vec2(-0.94201624, -0.39906216), vec2(0.94558609, -0.76890725), vec2(-0.09418410, -0.92938870),
    vec2(0.34495938, 0.29387760), vec2(-0.91588581, 0.45771432), vec2(-0.81544232, -0.87912464),
    vec2(-0.38277543, 0.27676845), vec2(0.97484398, 0.75648379), vec2(0.44323325, -0.97511554),
    vec2(0.53742981, -0.47373420), vec2(-0.26496911, -0.41893023), vec2(0.79197514, 0.19090188),
    vec2(-0.24188840, 0.99706507), vec2(-0.81409955, 0.91437590), vec2(0.19984126, 0.78641367),
    vec2(0.14383161, -0.14100790));

// The fraction of the four texels around `uv` that lie farther from the light than `depth`,
// weighted as bilinear filtering would weigh them.
float litFraction(vec2 uv, float depth)
{
    float size = 1.0 / scene.shadowParameters.x;
    vec2 texel = uv * size - 0.5;
    vec2 f = fract(texel);
    vec2 centre = (floor(texel) + 1.0) / size;
    vec4 stored = textureGather(shadowMap, centre, 0);
    vec4 lit = step(vec4(depth), stored);
    // textureGather returns (i, j+1), (i+1, j+1), (i+1, j), (i, j).
    return mix(mix(lit.w, lit.z, f.x), mix(lit.x, lit.y, f.x), f.y);
}

// Rounds of the penumbra search, each with the disc turned further: more rounds, less grain.
#ifndef SHADOW_ROUNDS
#define SHADOW_ROUNDS 1
#endif

// 1 where the key light reaches the point, 0 in full shadow. The penumbra widens with the
// distance between the point and what shades it, by the light's softness, so shadows are
// crisp where a device nearly touches the set and soft far from it.
float shadowVisibility(vec3 worldPosition, vec3 normal)
{
    vec3 toLight = normalize(scene.lightDirection.xyz);
    float texelWorld = scene.shadowParameters.z * scene.shadowParameters.x;
    // Offsetting along the normal keeps surfaces from shading themselves.
    float slope = 1.0 - abs(dot(normal, toLight));
    vec3 offsetPosition = worldPosition + normal * texelWorld * (1.5 + 2.0 * slope);
    vec4 light = scene.lightViewProjection * vec4(offsetPosition, 1.0);
    vec3 ndc = light.xyz / light.w;
    // Row 0 of the shadow map is the top of the light's view.
    vec2 uv = vec2(ndc.x * 0.5 + 0.5, 0.5 - ndc.y * 0.5);
    if (any(lessThan(uv, vec2(0.0))) || any(greaterThan(uv, vec2(1.0))) || ndc.z >= 1.0)
        return 1.0;
    float depth = ndc.z - 0.0001;

    float softness = scene.shadowParameters.w;
    float uvPerWorld = 1.0 / scene.shadowParameters.z;
    float angle = scenePixelNoise() * 2.0 * PI;

    // Blocker search over the widest penumbra this light can make.
    float searchRadius = max(softness * 1.6 * uvPerWorld, 3.0 * scene.shadowParameters.x);
    float blockerSum = 0.0;
    float blockers = 0.0;
    for (int round = 0; round < SHADOW_ROUNDS; ++round) {
        float turn = angle + float(round) * PI / float(SHADOW_ROUNDS);
        mat2 rotation = mat2(cos(turn), sin(turn), -sin(turn), cos(turn));
        for (int i = 0; i < 16; i += 2) {
            vec2 offset = rotation * poissonDisc[i + round % 2] * searchRadius;
            float stored = texture(shadowMap, uv + offset).r;
            if (stored < depth) {
                blockerSum += stored;
                blockers += 1.0;
            }
        }
    }
    if (blockers == 0.0)
        return 1.0;

    float blockerDistance = (depth - blockerSum / blockers) * scene.shadowParameters.y;
    float radius = softness * blockerDistance * uvPerWorld;
    radius = clamp(radius, 1.5 * scene.shadowParameters.x, searchRadius);
    float lit = 0.0;
    for (int round = 0; round < SHADOW_ROUNDS; ++round) {
        float turn = angle + float(round) * PI / float(SHADOW_ROUNDS);
        mat2 rotation = mat2(cos(turn), sin(turn), -sin(turn), cos(turn));
        for (int i = 0; i < 16; ++i)
            lit += litFraction(uv + rotation * poissonDisc[i] * radius, depth);
    }
    return lit / float(16 * SHADOW_ROUNDS);
}

// The key light's reach on a device: a small bilinear filter is enough for its own contact
// shadows and costs a fraction of the backdrop's penumbra search.
float deviceShadowVisibility(vec3 worldPosition, vec3 normal)
{
    vec3 toLight = normalize(scene.lightDirection.xyz);
    float texelWorld = scene.shadowParameters.z * scene.shadowParameters.x;
    float slope = 1.0 - abs(dot(normal, toLight));
    vec4 light = scene.lightViewProjection * vec4(worldPosition + normal * texelWorld * (1.5 + 2.0 * slope), 1.0);
    vec3 ndc = light.xyz / light.w;
    vec2 uv = vec2(ndc.x * 0.5 + 0.5, 0.5 - ndc.y * 0.5);
    if (any(lessThan(uv, vec2(0.0))) || any(greaterThan(uv, vec2(1.0))) || ndc.z >= 1.0)
        return 1.0;
    float depth = ndc.z - 0.0001;
    float radius = scene.shadowParameters.x * (1.0 + scene.shadowParameters.w * 6.0);
    return 0.25 * (litFraction(uv + vec2(-radius, -radius), depth) + litFraction(uv + vec2(radius, -radius), depth)
                   + litFraction(uv + vec2(-radius, radius), depth) + litFraction(uv + vec2(radius, radius), depth));
}

// Radiance of the studio seen along `direction`, blurred as a surface of `roughness` sees it:
// a soft sky of fill light, a dark floor, a large softbox towards the key light and two
// strip lights behind the set that draw rims along a device's edges.
vec3 studioEnvironment(vec3 direction, float roughness)
{
    float fill = scene.lightTerms.x;
    float rim = scene.lightTerms.y;
    float up = direction.y;
    vec3 sky = scene.fillColor.rgb * fill * mix(0.22, 0.62, smoothstep(-0.35, 0.9, up));
    vec3 env = sky * mix(0.35, 1.0, smoothstep(-0.6, 0.05, up));

    vec3 toKey = normalize(scene.lightDirection.xyz);
    float spread = scene.shadowParameters.w;
    // The panel's angular size follows the key light's softness; rough surfaces see it wider.
    float panel = 0.12 + spread * 0.9;
    float blur = panel + roughness * roughness * 1.6 + 0.02;
    float towardsKey = dot(direction, toKey);
    float lobe = smoothstep(cos(blur), cos(max(blur - 0.45 * blur, 0.0)), towardsKey);
    float energy = (panel * panel) / (blur * blur);
    env += scene.keyLight.rgb * lobe * (0.55 + 0.45 * energy) * 0.42;

    vec3 stripLeft = normalize(vec3(-0.92, 0.18, -0.36));
    vec3 stripRight = normalize(vec3(0.92, 0.18, -0.36));
    float stripBlur = 0.16 + roughness * roughness * 1.4;
    float strips = smoothstep(cos(stripBlur), 1.0, dot(direction, stripLeft))
        + smoothstep(cos(stripBlur), 1.0, dot(direction, stripRight));
    env += scene.fillColor.rgb * rim * strips * 2.2 * (0.16 / stripBlur);
    return env;
}

// Light reaching a surface facing `normal` from the whole studio apart from the key light.
vec3 studioIrradiance(vec3 normal)
{
    float fill = scene.lightTerms.x;
    float rim = scene.lightTerms.y;
    vec3 sky = scene.fillColor.rgb * fill * (0.34 + 0.2 * normal.y + 0.12 * normal.z);
    vec3 key = scene.keyLight.rgb * 0.06 * max(dot(normal, normalize(scene.lightDirection.xyz)) + 0.4, 0.0);
    float back = max(-normal.z, 0.0) * 0.5 + max(abs(normal.x) - 0.3, 0.0) * 0.4;
    return sky + key + scene.fillColor.rgb * rim * back * 0.35;
}

// GGX (Trowbridge-Reitz) distribution, α = roughness².
float distributionGGX(float NdotH, float alpha)
{
    float a2 = alpha * alpha;
    float d = NdotH * NdotH * (a2 - 1.0) + 1.0;
    return a2 / (PI * d * d);
}

// Height-correlated Smith visibility, the G / (4 N·L N·V) of the microfacet model.
float visibilitySmithGGX(float NdotV, float NdotL, float alpha)
{
    float a2 = alpha * alpha;
    float v = NdotL * sqrt(NdotV * NdotV * (1.0 - a2) + a2);
    float l = NdotV * sqrt(NdotL * NdotL * (1.0 - a2) + a2);
    return 0.5 / max(v + l, 1e-5);
}

vec3 fresnelSchlick(vec3 f0, float cosTheta)
{
    // The fifth power by multiplication: pow() costs a logarithm and an exponential per call.
    float m = 1.0 - cosTheta;
    float m2 = m * m;
    return f0 + (1.0 - f0) * (m2 * m2 * m);
}

// The split-sum environment BRDF, fitted analytically (Karis).
vec3 environmentBRDF(vec3 f0, float roughness, float NdotV)
{
    const vec4 c0 = vec4(-1.0, -0.0275, -0.572, 0.022);
    const vec4 c1 = vec4(1.0, 0.0425, 1.04, -0.04);
    vec4 r = roughness * c0 + c1;
    float a004 = min(r.x * r.x, exp2(-9.28 * NdotV)) * r.x + r.y;
    vec2 ab = vec2(-1.04, 1.04) * a004 + r.zw;
    return f0 * ab.x + ab.y;
}

// A soft shoulder above 0.8 so bright highlights roll off instead of clipping to a flat patch.
vec3 highlightShoulder(vec3 c)
{
    const float knee = 0.8;
    vec3 over = max(c - knee, vec3(0.0));
    return min(c, vec3(knee)) + (1.0 - knee) * (1.0 - exp(-over / (1.0 - knee)));
}
