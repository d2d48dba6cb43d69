/*
 * Snaps a dragged rectangle to nearby lines. snapFrame() handles x and then y: axisTargets()
 * gathers the lines of one axis, nearestSnapOffset() picks the smallest shift that puts a start,
 * middle or end of the frame on one of them, and that shift moves the origin. Nothing is kept
 * between calls.
 */
#include "canvas/SnapFrame.h"

#include <cmath>

namespace tolvo {

std::optional<SnapOffset> nearestSnapOffset(const std::array<double, 3>& candidates, const std::vector<double>& targets, double threshold)
{
    std::optional<SnapOffset> best;
    for (const double candidate : candidates) {
        for (const double target : targets) {
            const double d = target - candidate;
            // Written so that a NaN distance fails the test.
            if (!(std::abs(d) <= threshold))
                continue;
            // The first match must be finite, since an infinite threshold would let an infinite
            // distance through; later ones must be strictly closer. With candidates 98, 148, 198,
            // targets 100, 200 and threshold 5, 98 to 100 wins and the equal 198 to 200 is passed
            // over.
            if (!best) {
                if (std::isfinite(d))
                    best = SnapOffset { d, target };
            } else if (std::abs(d) < std::abs(best->offset)) {
                best = SnapOffset { d, target };
            }
        }
    }
    return best;
}

namespace {

std::vector<double> axisTargets(const std::vector<Rect>& rects, const std::vector<SceneGuide>& guides, SnapGuide::Axis axis)
{
    const bool vertical = axis == SnapGuide::Axis::vertical;
    std::vector<double> values;
    values.reserve(rects.size() * 3 + guides.size());
    for (const Rect& r : rects) {
        if (vertical)
            values.insert(values.end(), { r.minX(), r.midX(), r.maxX() });
        else
            values.insert(values.end(), { r.minY(), r.midY(), r.maxY() });
    }
    // Guides come after the rectangles, so for one candidate at equal distance a rectangle's line
    // wins.
    for (const SceneGuide& guide : guides) {
        if (guide.axis == axis)
            values.push_back(guide.position);
    }
    return values;
}

} // namespace

SnapResult snapFrame(const std::vector<Rect>& targets, const std::vector<SceneGuide>& guides, const Rect& proposed, double threshold)
{
    SnapResult result;
    result.origin = proposed.origin;
    const auto x = nearestSnapOffset({ proposed.minX(), proposed.midX(), proposed.maxX() },
                                     axisTargets(targets, guides, SnapGuide::Axis::vertical), threshold);
    if (x) {
        result.origin.x = proposed.origin.x + x->offset;
        result.guides.push_back(SnapGuide { SnapGuide::Axis::vertical, x->target });
    }
    // Measured from the proposed frame, so the x snap has no influence on y.
    const auto y = nearestSnapOffset({ proposed.minY(), proposed.midY(), proposed.maxY() },
                                     axisTargets(targets, guides, SnapGuide::Axis::horizontal), threshold);
    if (y) {
        result.origin.y = proposed.origin.y + y->offset;
        result.guides.push_back(SnapGuide { SnapGuide::Axis::horizontal, y->target });
    }
    return result;
}

} // namespace tolvo
