#pragma once

#include "platform/geometry/Geometry.h"

namespace tolvo {

// Where the canvas's dots lie in the view: every `spacing` points from (originX, originY), which
// lies one step before the view's top-left corner. The dots sit on a lattice of 120 canvas units,
// thinned by powers of two until neighbours are at least 14 points apart, and stay anchored at the
// canvas origin as the view pans. A spacing of 0 (no usable zoom) draws nothing.
struct CanvasGridLattice {
    static constexpr double canvasStep = 120;
    static constexpr double minSpacing = 14;
    static constexpr double dotDiameter = 2;

    double spacing = 0;
    double originX = 0;
    double originY = 0;
};

CanvasGridLattice canvasGridLattice(double zoom, Point offset);

} // namespace tolvo
