#version 410 core
#include "scene_uniforms.glsl"
#define SCENE_VARYING in
#include "scene_varyings.glsl"

layout(location = 0) out vec4 fragColor;

void main()
{
    vec3 normal = normalize(sceneVertex.worldNormal);
    vec3 toLight = normalize(scene.lightDirection.xyz);
    vec3 toEye = normalize(scene.cameraPosition.xyz - sceneVertex.worldPosition);
    float kind = draw.material.z;

    if (kind > kindScreen - 0.5 && kind < kindScreen + 0.5) {
        // The screen glows with its image whatever the light; color.z says whether one is bound.
        vec3 image = draw.color.z > 0.5 ? texture(screenTexture, sceneVertex.uv).rgb : vec3(0.0);
        fragColor = vec4(image, 1.0);
        return;
    }

    float facing = max(dot(normal, toEye), 0.0);
    if (kind > kindCoverGlass - 0.5) {
        // Premultiplied: a faint sheen that grows towards grazing angles.
        float alpha = 0.03 + 0.25 * pow(1.0 - facing, 5.0);
        vec3 reflection = scene.fillColor.rgb * 0.6 + scene.keyLight.rgb * 0.05;
        fragColor = vec4(reflection * alpha, alpha);
        return;
    }

    float visibility = shadowVisibility(sceneVertex.lightSpacePosition, normal);
    float diffuse = max(dot(normal, toLight), 0.0) * visibility;
    vec3 halfway = normalize(toLight + toEye);
    float shininess = mix(256.0, 8.0, clamp(draw.material.y, 0.0, 1.0));
    float specular = pow(max(dot(normal, halfway), 0.0), shininess) * visibility * (0.04 + 0.5 * draw.material.x);
    vec3 base = draw.color.rgb;
    vec3 ambient = scene.fillColor.rgb * (0.25 + 0.25 * scene.lightTerms.x);
    vec3 color = base * (ambient + scene.keyLight.rgb * diffuse * 0.25) + scene.keyLight.rgb * specular * 0.25;
    fragColor = vec4(color * sceneVertex.occlusion, 1.0);
}
