#version 410 core
#include "scene_uniforms.glsl"
#define SCENE_VARYING in
#include "scene_varyings.glsl"
#include "studio_lighting.glsl"
#include "device_surface.glsl"

layout(location = 0) out vec4 fragColor;

// Clear glass: transmits what lies under it and adds its Fresnel reflection, premultiplied.
// Face-on it leaves the screen alone (the screen's finish decides its reflections); it catches
// the light towards its rounded edges.
void main()
{
    SurfaceView view = surfaceView();
    float f = fresnelSchlick(vec3(0.04), view.NdotV).r - 0.04;
    // Over most of a screen the glass faces the camera and reflects far less than an 8-bit step:
    // it changes nothing there, and the look into the room is left out.
    if (f < 1.0 / 65536.0) {
        fragColor = vec4(0.0);
        return;
    }
    vec3 toLight = normalize(scene.lightDirection.xyz);
    float roughness = clamp(draw.material.y, 0.03, 1.0);
    vec3 reflection = glare(view.reflected, roughness) * f;
    vec3 halfway = normalize(toLight + view.toEye);
    float alpha = roughness * roughness + scene.shadowParameters.w * 0.4;
    float glint = distributionGGX(max(dot(view.normal, halfway), 0.0), max(alpha, 0.02)) * 0.25 * f * max(dot(view.normal, toLight), 0.0);
    fragColor = vec4(reflection + scene.keyLight.rgb * glint * 0.02, f * 0.6);
}
