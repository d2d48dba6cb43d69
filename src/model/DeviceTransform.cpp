/*
 * Keeps a device's placement in range while it is dragged or turned, and turns it into the matrix
 * that places its mesh. The steps apply to a mesh point in a fixed order: device scale, then roll,
 * pitch, yaw and finally the move to its position. Encoding and decoding carry the raw position
 * and angles, without the limits of translate() and rotate().
 */
#include "model/DeviceTransform.h"

#include "model/DeviceSpec.h"
#include "model/RotationMath.h"

#include <algorithm>
#include <cmath>

namespace tolvo {

DeviceTransform DeviceTransform::defaultPlacement()
{
    DeviceTransform transform;
    transform.rotationDegrees = glm::vec3(-6.0f, -22.0f, 0.0f);
    return transform;
}

void DeviceTransform::translate(glm::vec3 delta)
{
    glm::vec3 p = position + delta;
    p.x = p.x <= -2 ? -2.0f : (p.x > 2 ? 2.0f : p.x);
    p.y = p.y <= -2 ? -2.0f : (p.y > 2 ? 2.0f : p.y);
    p.z = p.z <= -3 ? -3.0f : std::min(p.z, 5.0f);
    position = p;
}

void DeviceTransform::rotate(glm::vec3 delta)
{
    glm::vec3 r = rotationDegrees + delta;
    for (int i = 0; i < 3; ++i)
        r[i] = wrapDegrees(r[i]);
    rotationDegrees = r;
}

glm::mat4 DeviceTransform::modelMatrix() const
{
    glm::mat4 translation(1.0f);
    // Matrices are indexed by column here, so the fourth column holds the offset.
    translation[3] = glm::vec4(position, 1.0f);
    return translation * glm::mat4(quaternionRotation({ 0, 1, 0 }, rotationDegrees.y))
        * glm::mat4(quaternionRotation({ 1, 0, 0 }, rotationDegrees.x))
        * glm::mat4(quaternionRotation({ 0, 0, 1 }, rotationDegrees.z));
}

float deviceScale(const DeviceSpec& spec)
{
    // The tighter side decides, and the 1 stops small devices from being enlarged. A 215.5 × 281.6
    // mm tablet gets min(0.51, 0.58, 1) = 0.51; a 166 mm wide phone gets 0.66.
    return std::min({ 110.0f / spec.widthMM, 163.43f / spec.heightMM, 1.0f });
}

glm::mat4 deviceModelMatrix(const DeviceTransform& transform, const DeviceSpec& spec)
{
    const float s = deviceScale(spec);
    // Scaling stands rightmost and acts on the mesh first, so the position itself is not scaled.
    return transform.modelMatrix() * glm::mat4(glm::vec4(s, 0, 0, 0), glm::vec4(0, s, 0, 0), glm::vec4(0, 0, s, 0), glm::vec4(0, 0, 0, 1));
}

namespace coding {

Json Coder<DeviceTransform>::encode(const DeviceTransform& transform)
{
    const glm::vec3& p = transform.position;
    const glm::vec3& r = transform.rotationDegrees;
    return Json { { "position", vector3(p.x, p.y, p.z) }, { "rotationDegrees", vector3(r.x, r.y, r.z) } };
}

DeviceTransform Coder<DeviceTransform>::decode(const Decoder& d)
{
    const auto p = d["position"].vector3f();
    const auto r = d["rotationDegrees"].vector3f();
    return { glm::vec3(p[0], p[1], p[2]), glm::vec3(r[0], r[1], r[2]) };
}

} // namespace coding

} // namespace tolvo
