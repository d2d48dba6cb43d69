#version 410 core
#include "scene_uniforms.glsl"
#define SCENE_VARYING in
#include "scene_varyings.glsl"
#include "color_space.glsl"
#include "studio_lighting.glsl"

layout(binding = 2) uniform sampler2D screenTexture;

layout(location = 0) out vec4 fragColor;

const float kindScreen = 1.0;
const float kindLensGlass = 2.0;
const float kindCoverGlass = 3.0;
const float finishGlossy = 1.0;
const float finishMatte = 2.0;

// What glass over a display reflects visibly: the studio's lights, not its dim surroundings,
// which the display outshines.
vec3 glare(vec3 direction, float roughness)
{
    vec3 surroundings = scene.fillColor.rgb * scene.lightTerms.x * 0.65;
    return max(studioEnvironment(direction, roughness) - surroundings, vec3(0.0));
}

bool isKind(float kind, float value)
{
    return abs(kind - value) < 0.5;
}

// The screenshot fills the screen like an image view set to fill: centred, cut to the
// screen's proportions, never stretched. color.xy is the screen's size in model units.
vec3 screenImage(vec2 uv)
{
    if (draw.color.z < 0.5)
        return vec3(0.0);
    vec2 imageSize = vec2(textureSize(screenTexture, 0));
    float screenAspect = draw.color.x / max(draw.color.y, 1e-4);
    float imageAspect = imageSize.x / max(imageSize.y, 1.0);
    vec2 scale = imageAspect > screenAspect ? vec2(screenAspect / imageAspect, 1.0) : vec2(1.0, imageAspect / screenAspect);
    vec2 fitted = (uv - 0.5) * scale + 0.5;
    // A slight negative bias keeps a downscaled screenshot crisp; the mipmaps still stop aliasing.
    return texture(screenTexture, fitted, -0.35).rgb;
}

void main()
{
    vec3 normal = normalize(sceneVertex.worldNormal);
    vec3 toEye = normalize(scene.cameraPosition.xyz - sceneVertex.worldPosition);
    if (!gl_FrontFacing)
        normal = -normal;
    float NdotV = clamp(dot(normal, toEye), 1e-4, 1.0);
    vec3 reflected = reflect(-toEye, normal);
    float kind = draw.material.z;

    if (isKind(kind, kindScreen)) {
        // The display emits its image whatever the studio light; only the glass reflects.
        vec3 image = screenImage(sceneVertex.uv);
        float finish = draw.color.w;
        if (isKind(finish, finishGlossy)) {
            float f = fresnelSchlick(vec3(0.04), NdotV).r;
            image = image * (1.0 - f) + glare(reflected, 0.04) * f;
        } else if (isKind(finish, finishMatte)) {
            // An etched surface scatters a little of the room over the whole screen.
            vec3 haze = glare(reflected, 0.7) * 0.03 + studioIrradiance(normal) * 0.006;
            image = image * 0.98 + haze;
        }
        fragColor = vec4(image, 1.0);
        return;
    }

    vec3 toLight = normalize(scene.lightDirection.xyz);
    float metallic = clamp(draw.material.x, 0.0, 1.0);
    float roughness = clamp(draw.material.y, 0.03, 1.0);
    float reflectionScale = 1.0 - clamp(draw.material.w, 0.0, 1.0);
    vec3 base = draw.color.rgb;

    if (isKind(kind, kindCoverGlass)) {
        // Clear glass: transmits what lies under it and adds its Fresnel reflection, premultiplied.
        // Face-on it leaves the screen alone (the screen's finish decides its reflections); it
        // catches the light towards its rounded edges.
        float f = fresnelSchlick(vec3(0.04), NdotV).r - 0.04;
        vec3 reflection = glare(reflected, roughness) * f;
        vec3 halfway = normalize(toLight + toEye);
        float alpha = roughness * roughness + scene.shadowParameters.w * 0.4;
        float glint = distributionGGX(max(dot(normal, halfway), 0.0), max(alpha, 0.02)) * 0.25 * f * max(dot(normal, toLight), 0.0);
        fragColor = vec4(reflection + scene.keyLight.rgb * glint * 0.02, f * 0.6);
        return;
    }

    vec3 f0 = mix(vec3(0.04), base, metallic);
    vec3 diffuseColor = base * (1.0 - metallic);
    if (isKind(kind, kindLensGlass)) {
        // Coated camera glass: a deep, faintly violet-blue reflection over near black.
        f0 = vec3(0.045, 0.05, 0.075);
        diffuseColor = base * 0.5;
    }

    // Key light: a studio softbox rather than a point, so its highlight widens with softness.
    float NdotL = dot(normal, toLight);
    vec3 direct = vec3(0.0);
    if (NdotL > 0.0) {
        float visibility = deviceShadowVisibility(sceneVertex.worldPosition, normal);
        vec3 halfway = normalize(toLight + toEye);
        float NdotH = max(dot(normal, halfway), 0.0);
        float alpha = roughness * roughness;
        float widened = min(alpha + scene.shadowParameters.w * 0.35 + 0.02, 1.0);
        float normalization = (alpha / widened) * (alpha / widened);
        vec3 f = fresnelSchlick(f0, max(dot(halfway, toEye), 0.0));
        vec3 specular = f * distributionGGX(NdotH, widened) * visibilitySmithGGX(NdotV, NdotL, widened)
            * mix(1.0, normalization, 0.6);
        vec3 diffuse = (1.0 - f) * diffuseColor / PI;
        direct = (diffuse + specular * reflectionScale) * scene.keyLight.rgb * NdotL * visibility;
    }

    // Everything else in the studio, with the mesh's baked occlusion.
    vec3 specularAmbient = studioEnvironment(reflected, roughness) * environmentBRDF(f0, roughness, NdotV);
    vec3 diffuseAmbient = diffuseColor * studioIrradiance(normal);
    float occlusion = sceneVertex.occlusion;
    vec3 ambient = (diffuseAmbient + specularAmbient * reflectionScale) * occlusion;

    fragColor = vec4(highlightShoulder(direct + ambient), 1.0);
}
