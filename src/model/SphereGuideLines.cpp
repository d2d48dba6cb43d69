#include "model/SphereGuideLines.h"

#include "model/RotationMath.h"

#include <cmath>

namespace tolvo {

namespace {

std::array<SphereGuideLine, 6> buildSphereGuideLines()
{
    std::array<SphereGuideLine, 6> lines;
    const auto parameter = [](int k) { return static_cast<float>(k) * 0.015625f * 2.0f * rotationPi; };
    const float latitudes[] = { -45, 0, 45 };
    for (int i = 0; i < 3; ++i) {
        const float phi = latitudes[i] * rotationPi / 180.0f;
        const float c = std::cos(phi), s = std::sin(phi);
        SphereGuideLine& line = lines[i];
        line[0] = { 0, s, c };
        for (int k = 1; k <= 64; ++k) {
            const float t = parameter(k);
            line[k] = { c * std::sin(t), s, c * std::cos(t) };
        }
    }
    const float longitudes[] = { 0, 60, 120 };
    for (int i = 0; i < 3; ++i) {
        const float lambda = longitudes[i] * rotationPi / 180.0f;
        const float c = std::cos(lambda), s = std::sin(lambda);
        SphereGuideLine& line = lines[3 + i];
        line[0] = { s, 0, c };
        for (int k = 1; k <= 64; ++k) {
            const float t = parameter(k);
            line[k] = { s * std::cos(t), std::sin(t), c * std::cos(t) };
        }
    }
    return lines;
}

} // namespace

const std::array<SphereGuideLine, 6>& sphereGuideLines()
{
    static const std::array<SphereGuideLine, 6> lines = buildSphereGuideLines();
    return lines;
}

} // namespace tolvo
