#pragma once

#include <glm/vec3.hpp>

#include <array>

namespace tolvo {

// One closed line of the wire globe: 65 points on the unit sphere, the last repeating the first.
using SphereGuideLine = std::array<glm::vec3, 65>;

// The wire globe drawn by the inspector's rotation sphere and the canvas rotation gizmo, in the
// device's own frame: the latitudes −45°, 0° and 45°, then the meridians at 0°, 60° and 120°
// (each a full great circle). Built on first use and shared for the life of the process.
const std::array<SphereGuideLine, 6>& sphereGuideLines();

} // namespace tolvo
