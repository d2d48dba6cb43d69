#version 410 core
#include "scene_uniforms.glsl"
#define SCENE_VARYING in
#include "scene_varyings.glsl"
#include "studio_lighting.glsl"
#include "device_surface.glsl"
#include "color_space.glsl"
#include "screen_image.glsl"

layout(location = 0) out vec4 fragColor;

const float finishGlossy = 1.0;
const float finishMatte = 2.0;

// The display emits its image whatever the studio light; only the glass reflects, as its
// finish (color.w, glossy or matte) lets it.
void main()
{
    vec3 image = screenImage(sceneVertex.uv);
    float finish = draw.color.w;
    bool glossy = isKind(finish, finishGlossy);
    if (glossy || isKind(finish, finishMatte)) {
        SurfaceView view = surfaceView();
        // Each finish sees the room at its own blur, so one look at it serves either.
        vec3 reflection = glare(view.reflected, glossy ? 0.04 : 0.7);
        if (glossy) {
            float f = fresnelSchlick(vec3(0.04), view.NdotV).r;
            image = image * (1.0 - f) + reflection * f;
        } else {
            // An etched surface scatters a little of the room over the whole screen.
            vec3 haze = reflection * 0.03 + studioIrradiance(view.normal) * 0.006;
            image = image * 0.98 + haze;
        }
    }
    fragColor = vec4(image, 1.0);
}
