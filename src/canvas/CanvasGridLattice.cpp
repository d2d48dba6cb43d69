/*
 * Derives the dot grid's spacing and start from zoom and offset.
 */
#include "canvas/CanvasGridLattice.h"

#include <cmath>

namespace tolvo {

CanvasGridLattice canvasGridLattice(double zoom, Point offset)
{
    double s = zoom * CanvasGridLattice::canvasStep;
    if (!(s > 0) || !std::isfinite(s))
        return {};
    // Zoom 0.05 gives 6, doubled to 12, then 24.
    while (s < CanvasGridLattice::minSpacing)
        s *= 2;
    // `fmod` keeps the offset's sign, so each origin lies between -2s and 0.
    return { s, std::fmod(offset.x, s) - s, std::fmod(offset.y, s) - s };
}

} // namespace tolvo
