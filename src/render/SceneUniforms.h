#pragma once

#include "model/Color.h"
#include "model/DeviceMaterialSlot.h"
#include "model/DeviceSpec.h"
#include "model/LightSetup.h"
#include "model/SceneBackground.h"
#include "model/ScreenFinish.h"
#include "model/StudioCamera.h"
#include "platform/geometry/Geometry.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace tolvo {

// What every draw of a scene pass sees, laid out as the shaders' uniform block (std140).
struct SceneUniforms {
    glm::mat4 viewProjection { 1.0f };
    glm::mat4 lightViewProjection { 1.0f };
    glm::vec4 cameraPosition { 0.0f };
    glm::vec4 lightDirection { 0.0f };
    glm::vec4 clearColor { 0.0f };
    // (1 / shadow map size, depth range of the shadow light, width of its view, softness)
    glm::vec4 shadowParameters { 0.0f };
    // (colour as stored, sRGB; location)
    glm::vec4 gradientStop0 { 0.0f };
    glm::vec4 gradientStop1 { 0.0f };
    glm::vec4 gradientStop2 { 0.0f };
    // (stops used, angle in radians, scene width and height in drawable pixels)
    glm::vec4 gradient { 0.0f };
    glm::vec4 keyLight { 0.0f };
    glm::vec4 lightTerms { 0.0f };
    glm::vec4 fillColor { 0.0f };
    glm::vec2 regionOrigin { 0.0f };
    glm::vec2 padding { 0.0f };
};
static_assert(sizeof(SceneUniforms) == 320);

// What one draw adds: its model matrix and the material of the part.
struct DrawUniforms {
    glm::mat4 model { 1.0f };
    glm::mat4 normalMatrix { 1.0f };
    glm::vec4 color { 0.0f };
    // (metallic, roughness, kind, finish parameter)
    glm::vec4 material { 0.0f };
};
static_assert(sizeof(DrawUniforms) == 160);

inline constexpr int shadowMapSize = 2048;

float linearFromSRGB(float component);
glm::vec3 linearFromSRGB(Color color);
// The inverse: a linear-light component encoded with the sRGB transfer curve.
float sRGBFromLinear(float component);
Color sRGBFromLinear(glm::vec3 linear);

// Stretches `region` of a scene of `sceneSize` over the whole drawable, in clip space.
glm::mat4 regionTransform(Size sceneSize, const Rect& region);

// The uniforms of one scene pass that draws `region` of the scene into a drawable of
// `drawableWidth` × `drawableHeight` pixels with the camera's projection at `aspect`.
SceneUniforms makeSceneUniforms(Size sceneSize, const SceneBackground& background, LightSetup lighting,
                                const StudioCamera& camera, const Rect& region, double drawableWidth,
                                double drawableHeight, float aspect);

// The uniforms of one part of a device drawn with `model`. The screen carries its size in model
// units, whether an image is bound and its finish instead of a colour; the front glass around
// it carries the finish's reflection cut (plain 0.85, glossy none, matte 0.5 on a rougher glass).
DrawUniforms devicePartUniforms(DeviceMaterialSlot slot, const SlotMaterial& material, const glm::mat4& model,
                                const DeviceSpec& spec, ScreenFinish screenFinish, bool screenTextured);

// A draw of the shadow pass: only the model matrix counts.
DrawUniforms shadowUniforms(const glm::mat4& model);

} // namespace tolvo
