#pragma once

#include <QLocale>
#include <QString>
#include <vector>

namespace tolvo {

// The spacing of a ruler's ticks in scene pixels: major ticks at least 64 points apart on
// screen, four minor ticks between two major ones.
struct RulerSteps {
    double major = 1;
    double minor = 0.2;

    friend bool operator==(const RulerSteps&, const RulerSteps&) = default;
};

// The first of 1, 2, 5, 10, 20, 50, … whose span at `zoom` is at least 64 points.
RulerSteps rulerSteps(double zoom);

// One tick of a ruler strip: where it lies along the strip (view points), the scene-pixel value
// it stands for, measured from the ruler's origin, and whether it is major (labelled).
struct RulerTick {
    double position = 0;
    double value = 0;
    bool isMajor = false;

    friend bool operator==(const RulerTick&, const RulerTick&) = default;
};

// The ticks of one strip along one axis, for a camera that shows canvas coordinate c at
// c × zoom + offset: from the strip's inner edge (the ruler depth, 20 points) to `length`.
// The origin is the canvas coordinate the ruler counts from. The count of ticks is fixed before
// the walk, so an origin or offset far out on the canvas cannot stall it.
std::vector<RulerTick> rulerTicks(double origin, double zoom, double offset, double length);

// The depth of a ruler strip, in points.
inline constexpr double rulerDepth = 20;

// A ruler number: `value` rounded to a whole number, in the locale's digits without grouping.
QString formatRulerNumber(double value, const QLocale& locale);

} // namespace tolvo
