#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstddef>

namespace tolvo {

// Where the scene pass binds its data; the shaders declare the same blocks and units.
inline constexpr unsigned sceneUniformsIndex = 1;
inline constexpr unsigned drawUniformsIndex = 2;
inline constexpr unsigned shadowMapTextureIndex = 0;
inline constexpr unsigned textTextureIndex = 1;
inline constexpr unsigned screenTextureIndex = 2;

// What every draw of one scene pass (and the shadow pass) sees, laid out as the shaders' std140
// block: column-major matrices, 32-bit floats.
struct SceneUniforms {
    glm::mat4 viewProjection { 1.0f };
    glm::mat4 lightViewProjection { 1.0f };
    glm::vec4 cameraPosition { 0.0f };
    glm::vec4 lightDirection { 0.0f };
    glm::vec4 clearColor { 0.0f };
    glm::vec4 shadowParameters { 0.0f };
    glm::vec4 gradientStop0 { 0.0f };
    glm::vec4 gradientStop1 { 0.0f };
    glm::vec4 gradientStop2 { 0.0f };
    glm::vec4 gradient { 0.0f };
    glm::vec4 keyLight { 0.0f };
    glm::vec4 lightTerms { 0.0f };
    glm::vec4 fillColor { 0.0f };
    glm::vec2 regionOrigin { 0.0f };
    glm::vec2 padding { 0.0f };
};

// What one draw sees: its model matrix, the matrix for its normals, its colour and material.
struct DrawUniforms {
    glm::mat4 model { 1.0f };
    glm::mat4 normalMatrix { 1.0f };
    glm::vec4 color { 0.0f };
    glm::vec4 material { 0.0f };
};

static_assert(sizeof(SceneUniforms) == 320);
static_assert(offsetof(SceneUniforms, shadowParameters) == 176);
static_assert(offsetof(SceneUniforms, gradient) == 240);
static_assert(offsetof(SceneUniforms, regionOrigin) == 304);
static_assert(sizeof(DrawUniforms) == 160);
static_assert(offsetof(DrawUniforms, color) == 128);

} // namespace tolvo
