#pragma once

#include "model/SceneGuide.h"
#include "model/SnapGuide.h"
#include "platform/geometry/Geometry.h"

#include <array>
#include <optional>
#include <vector>

namespace tolvo {

// The correction that brings the nearest candidate onto a target, and that target.
struct SnapOffset {
    double offset = 0;
    double target = 0;
    friend bool operator==(const SnapOffset&, const SnapOffset&) = default;
};

// The lines a dragged frame snapped to (at most one vertical, then at most one horizontal) and
// its snapped origin. The frame's size never changes.
struct SnapResult {
    std::vector<SnapGuide> guides;
    Point origin;
};

// The nearest target within `threshold` of any candidate. Ties go to the earlier candidate, then
// to the earlier target; a NaN never qualifies.
std::optional<SnapOffset> nearestSnapOffset(const std::array<double, 3>& candidates, const std::vector<double>& targets, double threshold);

// Snaps the edges and centre of `proposed` onto the edges and centres of `targets` (in their
// order), then onto the ruler guides, each axis on its own. All arguments share one unit: canvas
// units for a scene drag, scene pixels for a layer drag.
SnapResult snapFrame(const std::vector<Rect>& targets, const std::vector<SceneGuide>& guides, const Rect& proposed, double threshold);

} // namespace tolvo
