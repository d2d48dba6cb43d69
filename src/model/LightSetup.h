#pragma once

#include "platform/coding/EnumNames.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tolvo {

// A scene's studio lighting; stored by case name.
enum class LightSetup { softbox, spotlight, daylight };

template <>
struct EnumNaming<LightSetup> {
    static constexpr EnumNames<LightSetup, 3> names { "LightSetup", { {
        { LightSetup::softbox, "softbox" },
        { LightSetup::spotlight, "spotlight" },
        { LightSetup::daylight, "daylight" },
    } } };
};

std::string title(LightSetup setup);
std::string summary(LightSetup setup);

// The fixed lights a setup stands for. The key light also casts the shadows.
struct LightRig {
    // Unit vector from the scene towards the key light.
    glm::vec3 keyDirection { 0.0f, 0.0f, 1.0f };
    glm::vec3 keyColor { 1.0f };
    float keyIntensity = 1;
    float shadowSoftness = 0;
    // Passed to the shaders unchanged.
    glm::vec4 lightTerms { 0.0f };
    glm::vec3 fillColor { 1.0f };
};

LightRig rig(LightSetup setup);

// The light that renders the shadow map: an orthographic view along the key direction.
struct ShadowLight {
    glm::vec3 direction { 0.0f, 0.0f, 1.0f };
    float softness = 0;
    glm::vec3 center { 0.0f, -0.3f, -0.5f };
    float distance = 10;
    float halfExtent = 3.6f;
    float near = 0.1f;
    float far = 22;

    static ShadowLight forSetup(LightSetup setup);
    glm::mat4 viewProjection() const;
};


} // namespace tolvo
