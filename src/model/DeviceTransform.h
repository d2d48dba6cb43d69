#pragma once

#include "platform/coding/Coding.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace tolvo {

struct DeviceSpec;

// Where a device stands in the studio and how it is turned (degrees about the world axes).
// A value assigned whole is kept as is; only `translate` and `rotate` keep it within range.
struct DeviceTransform {
    glm::vec3 position { 0.0f };
    glm::vec3 rotationDegrees { 0.0f };

    // Where a new scene's device stands, and where the resets put a device back: at the origin,
    // turned a little away (pitch −6, yaw −22, roll 0).
    static DeviceTransform defaultPlacement();

    // Moves by `delta`, keeping x and y within ±2 and z within −3…5.
    void translate(glm::vec3 delta);
    // Turns by `delta`, wrapping each angle into −180…180.
    void rotate(glm::vec3 delta);

    // Translation · rotation about Y · about X · about Z: a mesh point turns about Z first.
    glm::mat4 modelMatrix() const;

    friend bool operator==(const DeviceTransform&, const DeviceTransform&) = default;
};

// The uniform scale that keeps a device within the size of the largest phone, so tablets
// are shrunk to fit and phones are drawn at their size.
float deviceScale(const DeviceSpec& spec);

// The model matrix of a device layer: its transform's matrix times the device scale.
glm::mat4 deviceModelMatrix(const DeviceTransform& transform, const DeviceSpec& spec);

namespace coding {
template <>
struct Coder<DeviceTransform> {
    static Json encode(const DeviceTransform& transform);
    static DeviceTransform decode(const Decoder& d);
};
} // namespace coding

} // namespace tolvo
