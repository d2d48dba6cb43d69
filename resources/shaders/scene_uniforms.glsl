// What the scene pass binds for every draw: the scene at block 1, the draw at block 2, the shadow
// map at texture 0 and the screen image at texture 2. Matrices are column-major.
#extension GL_ARB_shading_language_420pack : require

layout(std140, binding = 1) uniform SceneUniforms {
    mat4 viewProjection;
    mat4 lightViewProjection;
    vec4 cameraPosition;
    vec4 lightDirection;
    vec4 clearColor;
    // (1 / shadow map size, depth range of the light, width of the light's view, softness)
    vec4 shadowParameters;
    // (sRGB colour, location) of up to three stops
    vec4 gradientStop0;
    vec4 gradientStop1;
    vec4 gradientStop2;
    // (stops used, angle in radians, scene width and height in drawable pixels)
    vec4 gradient;
    vec4 keyLight;
    vec4 lightTerms;
    vec4 fillColor;
    vec2 regionOrigin;
} scene;

layout(std140, binding = 2) uniform DrawUniforms {
    mat4 model;
    mat4 normalMatrix;
    vec4 color;
    // (metallic, roughness, kind, finish parameter)
    vec4 material;
} draw;

layout(binding = 0) uniform sampler2D shadowMap;
layout(binding = 2) uniform sampler2D screenTexture;

const float kindScreen = 1.0;
const float kindCoverGlass = 3.0;

// 1 where the key light reaches the point, 0 in full shadow; a 3 × 3 filter softens the edge.
float shadowVisibility(vec4 lightSpacePosition, vec3 normal)
{
    vec3 ndc = lightSpacePosition.xyz / lightSpacePosition.w;
    // Row 0 of the shadow map is the top of the light's view.
    vec2 uv = vec2(ndc.x * 0.5 + 0.5, 0.5 - ndc.y * 0.5);
    if (any(lessThan(uv, vec2(0.0))) || any(greaterThan(uv, vec2(1.0))) || ndc.z > 1.0)
        return 1.0;
    float texel = scene.shadowParameters.x;
    float spread = 1.0 + scene.shadowParameters.w * 4.0;
    float bias = 0.0015 * (1.0 - abs(dot(normal, normalize(scene.lightDirection.xyz))));
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            float stored = texture(shadowMap, uv + vec2(x, y) * texel * spread).r;
            lit += ndc.z - bias <= stored ? 1.0 : 0.0;
        }
    }
    return lit / 9.0;
}

vec3 linearFromSRGB(vec3 c)
{
    return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), c));
}
