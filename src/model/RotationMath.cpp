/*
 * Converts between pitch, yaw and roll in degrees and rotation matrices, and turns drags into new
 * angles. rotationMatrix fixes the order in which the three angles combine, and
 * rotateAboutLocalAxis relies on exactly that order to read angles back out of a matrix, so the
 * two must change together. The ring functions supply points of the unit circle around an axis.
 */
#include "model/RotationMath.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

namespace tolvo {

glm::vec3 axisUnitVector(RotationAxis axis)
{
    switch (axis) {
    case RotationAxis::pitch:
        return { 1, 0, 0 };
    case RotationAxis::yaw:
        return { 0, 1, 0 };
    case RotationAxis::roll:
        break;
    }
    return { 0, 0, 1 };
}

// The point lies in the plane perpendicular to the axis, and a growing theta, in radians, turns it
// in the positive direction about that axis. For roll, 0 gives (1, 0, 0) and a quarter turn gives
// (0, 1, 0).
glm::vec3 ringPoint(RotationAxis axis, float theta)
{
    const float c = std::cos(theta), s = std::sin(theta);
    switch (axis) {
    case RotationAxis::pitch:
        return { 0, c, s };
    case RotationAxis::yaw:
        return { s, 0, c };
    case RotationAxis::roll:
        break;
    }
    return { c, s, 0 };
}

// The axis must have unit length, or the result is no pure rotation. Each assignment fills a
// column: 90 degrees about z makes the first column (0, 1, 0), so x turns into y.
glm::mat3 quaternionRotation(glm::vec3 axis, float degrees)
{
    const float half = degrees * rotationPi / 180.0f * 0.5f;
    const float s = std::sin(half);
    const float x = axis.x * s, y = axis.y * s, z = axis.z * s, w = std::cos(half);
    glm::mat3 m;
    m[0] = { 1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w) };
    m[1] = { 2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w) };
    m[2] = { 2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y) };
    return m;
}

// Applied to a vector, the rightmost factor acts first: roll, then pitch, then yaw.
glm::mat3 rotationMatrix(glm::vec3 rotationDegrees)
{
    return quaternionRotation({ 0, 1, 0 }, rotationDegrees.y) * quaternionRotation({ 1, 0, 0 }, rotationDegrees.x)
        * quaternionRotation({ 0, 0, 1 }, rotationDegrees.z);
}

// Returns one point more than there are segments, the last meeting the first to close the ring: 4
// segments give 5 points.
std::vector<glm::vec3> ringPoints(RotationAxis axis, int segments)
{
    if (segments < 0)
        std::terminate();
    std::vector<glm::vec3> points;
    points.reserve(static_cast<std::size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i)
        points.push_back(ringPoint(axis, static_cast<float>(i) / static_cast<float>(segments) * 2.0f * rotationPi));
    return points;
}

// Height counts half as much as depth, and on a tie the earlier point wins. An empty span also
// gives 0, so the caller must check for that before indexing.
int frontMostIndex(std::span<const glm::vec3> points)
{
    if (points.size() < 2)
        return 0;
    int best = 0;
    float bestScore = points[0].z + 0.5f * points[0].y;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const float score = points[i].z + 0.5f * points[i].y;
        if (score > bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

glm::vec3 orbitRotationDegrees(glm::vec3 start, double dx, double dy, double d)
{
    // A drag over the distance d turns by 90 degrees; with d 300, a dx of 100 adds 30 degrees of
    // yaw. The lower bound of 1 prevents a division by zero.
    const float k = 90.0f / static_cast<float>(std::max(1.0, d));
    return { wrapDegrees(start.x + k * static_cast<float>(dy)), wrapDegrees(start.y + k * static_cast<float>(dx)), start.z };
}

glm::vec3 rotateAboutLocalAxis(RotationAxis axis, glm::vec3 rotation, float angle)
{
    // Multiplying on the right turns about the object's own axis; on the left it would be the
    // fixed one.
    const glm::mat3 p = rotationMatrix(rotation) * quaternionRotation(axisUnitVector(axis), angle);
    // Column-major: p[c][r] is the entry in row r and column c.
    const float pitch = std::asin(std::min(1.0f, std::max(-1.0f, -p[2][1]))) * degreesPerRadian;
    const float yaw = std::atan2(p[2][0], p[2][2]) * degreesPerRadian;
    const float roll = std::atan2(p[0][1], p[1][1]) * degreesPerRadian;
    return { pitch, yaw, roll };
}

// The result lies from -180 to 180, both ends included: 270 becomes -90, while 180 and -180 stay
// as they are.
float wrapDegrees(float angle)
{
    float r = std::fmod(angle, 360.0f);
    if (r > 180)
        r -= 360;
    if (r < -180)
        r += 360;
    return r;
}

FrontDirection isOnFrontHemisphere(glm::vec3 rotationDegrees)
{
    // The third column is where the rotation takes the z axis. Its y is negated in the result, and
    // an edge-on direction with z 0 counts as front.
    const glm::vec3 front = rotationMatrix(rotationDegrees)[2];
    return { double(front.x), -double(front.y), front.z >= 0 };
}

glm::vec3 rollDegrees(glm::vec3 start, double startAngle, double currentAngle)
{
    // The angles are in radians and the sign is reversed, so a quarter turn forward gives -90. A
    // jump across the half-turn seam is harmless: from 170 to -170 degrees the sweep is 340, which
    // wraps to the expected -20 when the start is 0.
    const float swept = static_cast<float>((currentAngle - startAngle) * -180.0 / std::numbers::pi);
    return { start.x, start.y, wrapDegrees(start.z + swept) };
}

} // namespace tolvo
