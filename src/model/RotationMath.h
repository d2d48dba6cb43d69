#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <span>
#include <vector>

namespace tolvo {

// Device rotations as three angles in degrees laid out like `DeviceTransform::rotationDegrees`:
// x pitch, y yaw, z roll. View space has x to the right, y up and z toward the viewer. The
// arithmetic is single precision with the studio's own π, as the device's model matrix uses.

// The single-precision π of every device rotation (rounded toward zero), and its degree factor.
inline constexpr float rotationPi = 3.1415925f;
inline constexpr float degreesPerRadian = 57.295784f;

// The axis a ring of the rotation gizmo turns about; the index picks x, y or z of a rotation.
enum class RotationAxis { pitch, yaw, roll };
inline constexpr std::array<RotationAxis, 3> allRotationAxes { RotationAxis::pitch, RotationAxis::yaw, RotationAxis::roll };

inline int axisIndex(RotationAxis axis) { return static_cast<int>(axis); }
// The axis in the device's own frame.
glm::vec3 axisUnitVector(RotationAxis axis);
// The point of the axis's unit ring at angle θ (radians), in the device's own frame.
glm::vec3 ringPoint(RotationAxis axis, float theta);

// The rotation matrix of the unit quaternion (axis · sin h, cos h), h half the angle.
glm::mat3 quaternionRotation(glm::vec3 axis, float degrees);
// Ry(yaw) · Rx(pitch) · Rz(roll): the rotation part of a device's model matrix.
glm::mat3 rotationMatrix(glm::vec3 rotationDegrees);

// The axis's unit ring as `segments` + 1 points of increasing angle, the last repeating the first.
// A negative count is a programming error.
std::vector<glm::vec3> ringPoints(RotationAxis axis, int segments);

// The point nearest the viewer, biased toward the top of the screen; the earliest on ties, 0 for
// fewer than two points.
int frontMostIndex(std::span<const glm::vec3> points);

// The free turn of a drag: 90 degrees for every `d` points (d at least 1), horizontal motion to
// yaw and vertical motion to pitch, both wrapped; roll stays. Always computed from the drag's
// start rotation and its whole translation, so nothing accumulates.
glm::vec3 orbitRotationDegrees(glm::vec3 start, double dx, double dy, double d);

// Turns a rotation by `angle` degrees about the device's own axis, so that axis's ring keeps its
// place on screen. The result has pitch in [−90, 90] and yaw and roll in [−180, 180].
glm::vec3 rotateAboutLocalAxis(RotationAxis axis, glm::vec3 rotation, float angle);

// The angle wrapped into [−180, 180], both ends kept: 540 gives 180, −540 gives −180.
float wrapDegrees(float angle);

// Where a turned device's front points as seen by the camera: x to the right and y downwards (as
// on screen), and whether it faces the viewer (a front axis in the screen plane still counts).
struct FrontDirection {
    double x = 0;
    double y = 0;
    bool isFront = true;
};
FrontDirection isOnFrontHemisphere(glm::vec3 rotationDegrees);

// A roll drag about the centre of a round control: the start rotation rolled by the angle the
// pointer swept from `startAngle` to `currentAngle` (radians of atan2 in y-down coordinates), so
// that a clockwise sweep lowers the roll; pitch and yaw stay, the roll is wrapped.
glm::vec3 rollDegrees(glm::vec3 start, double startAngle, double currentAngle);

} // namespace tolvo
