#include "model/StudioCamera.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace tolvo {

glm::mat4 StudioCamera::projection(float aspect) const
{
    const float f = 1.0f / std::tan(fovYDegrees * 3.1415925f / 180.0f * 0.5f);
    glm::mat4 m(0.0f);
    m[0] = { f / aspect, 0, 0, 0 };
    m[1] = { 0, f, 0, 0 };
    m[2] = { 0, 0, far / (near - far), -1 };
    m[3] = { 0, 0, near * far / (near - far), 0 };
    return m;
}

glm::mat4 StudioCamera::view() const { return lookAt(eye, target, { 0, 1, 0 }); }

glm::mat4 lookAt(glm::vec3 eye, glm::vec3 target, glm::vec3 up)
{
    const glm::vec3 z = glm::normalize(eye - target);
    const glm::vec3 x = glm::normalize(glm::cross(up, z));
    const glm::vec3 y = glm::cross(z, x);
    glm::mat4 m(1.0f);
    for (int column = 0; column < 3; ++column)
        m[column] = { x[column], y[column], z[column], 0 };
    m[3] = { -glm::dot(x, eye), -glm::dot(y, eye), -glm::dot(z, eye), 1 };
    return m;
}

} // namespace tolvo
