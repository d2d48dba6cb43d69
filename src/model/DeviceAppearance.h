#pragma once

#include <glm/vec3.hpp>

namespace tolvo {

// The two colours of a device, sRGB-encoded components in 0…1.
struct DeviceAppearance {
    glm::vec3 frameColor { 0.0f };
    glm::vec3 backColor { 0.0f };

    // A custom colour: the back is a touch lighter than the frame.
    static DeviceAppearance initFromColor(glm::vec3 color);

    friend bool operator==(const DeviceAppearance&, const DeviceAppearance&) = default;
};

} // namespace tolvo
