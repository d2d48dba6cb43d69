#version 410 core
#include "scene_uniforms.glsl"
#define SCENE_VARYING in
#include "scene_varyings.glsl"
#include "studio_lighting.glsl"
#include "device_surface.glsl"

layout(location = 0) out vec4 fragColor;

const float kindLensGlass = 2.0;

// The device's solid parts: metal, glass backs and buttons in the key light and the studio
// around it, and the coated glass over the lenses.
void main()
{
    SurfaceView view = surfaceView();
    vec3 normal = view.normal;
    vec3 toEye = view.toEye;
    float NdotV = view.NdotV;
    vec3 toLight = normalize(scene.lightDirection.xyz);
    float metallic = clamp(draw.material.x, 0.0, 1.0);
    float roughness = clamp(draw.material.y, 0.03, 1.0);
    float reflectionScale = 1.0 - clamp(draw.material.w, 0.0, 1.0);
    vec3 base = draw.color.rgb;

    vec3 f0 = mix(vec3(0.04), base, metallic);
    vec3 diffuseColor = base * (1.0 - metallic);
    if (isKind(draw.material.z, kindLensGlass)) {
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
    vec3 specularAmbient = studioEnvironment(view.reflected, roughness) * environmentBRDF(f0, roughness, NdotV);
    vec3 diffuseAmbient = diffuseColor * studioIrradiance(normal);
    float occlusion = sceneVertex.occlusion;
    vec3 ambient = (diffuseAmbient + specularAmbient * reflectionScale) * occlusion;

    fragColor = vec4(highlightShoulder(direct + ambient), 1.0);
}
