#pragma once

#include "platform/geometry/Geometry.h"

namespace tolvo {

// What the rulers need of the canvas camera at one moment: canvas point p lies at
// p × zoom + offset in a view of `size` points.
struct RulerViewport {
    Point offset;
    double zoom = 1;
    Size size;

    Point canvasToView(Point p) const { return { p.x * zoom + offset.x, p.y * zoom + offset.y }; }
    Point viewToCanvas(Point p) const { return { (p.x - offset.x) / zoom, (p.y - offset.y) / zoom }; }
    // A canvas rectangle as it lies in the view.
    Rect rectToView(const Rect& r) const
    {
        const Point o = canvasToView(r.origin);
        return Rect(o.x, o.y, r.width() * zoom, r.height() * zoom);
    }

    friend bool operator==(const RulerViewport&, const RulerViewport&) = default;
};

} // namespace tolvo
