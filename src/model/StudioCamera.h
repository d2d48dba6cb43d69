#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace tolvo {

// The one fixed studio camera that photographs every device. World space is right-handed,
// y up, the camera on the +z side; one unit is 100 mm of device.
struct StudioCamera {
    glm::vec3 eye { 0.0f, 0.1f, 5.4f };
    glm::vec3 target { 0.0f, 0.0f, 0.0f };
    float fovYDegrees = 30;
    float near = 0.1f;
    float far = 60;

    // A right-handed perspective mapping view depth near…far onto 0…1.
    glm::mat4 projection(float aspect) const;
    glm::mat4 view() const;

    friend bool operator==(const StudioCamera&, const StudioCamera&) = default;
};

// The right-handed view matrix looking from `eye` at `target`.
glm::mat4 lookAt(glm::vec3 eye, glm::vec3 target, glm::vec3 up);

} // namespace tolvo
