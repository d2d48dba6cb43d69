/*
 * Maps points between canvas and view, and changes zoom and offset together so that a chosen point
 * stays put. Pan and anchored zoom first mark the camera as navigated by the user; the fit does
 * not. The render region is worked out from the same mapping, so it follows whatever zoom, offset
 * and view size are current.
 */
#include "canvas/CanvasCamera.h"

#include <algorithm>
#include <cmath>

namespace tolvo {

Point CanvasCamera::canvasToView(Point p) const
{
    const double z = zoom();
    const Point o = offset();
    return { p.x * z + o.x, p.y * z + o.y };
}

Point CanvasCamera::viewToCanvas(Point p) const
{
    const double z = zoom();
    const Point o = offset();
    return { (p.x - o.x) / z, (p.y - o.y) / z };
}

void CanvasCamera::panBy(double dx, double dy)
{
    setHasUserNavigated(true);
    m_offset.mutate([&](Point& o) {
        o.x += dx;
        o.y += dy;
    });
}

void CanvasCamera::zoomBy(double factor, Point anchor)
{
    setHasUserNavigated(true);
    // Must be read before the zoom changes, since the mapping uses the current zoom. With zoom
    // 0.25, offset 0 and anchor 100, p is 400; factor 2 gives zoom 0.5 and offset -100, and 400 ×
    // 0.5 - 100 is 100 again.
    const Point p = viewToCanvas(anchor);
    const double z = std::min(std::max(zoom() * factor, minZoom), maxZoom);
    setZoom(z);
    setOffset({ anchor.x - p.x * z, anchor.y - p.y * z });
}

void CanvasCamera::zoomToFit(const Rect& rect, double top, double bottom, double horizontal)
{
    const Size view = viewSize();
    // The negated comparisons also turn away NaN sizes, which `<= 0` would let through.
    if (rect.isNull() || !(rect.width() > 0) || !(rect.height() > 0) || !(view.width > 0) || !(view.height > 0))
        return;
    // Margins larger than the view still leave an area one point wide or high, so the zoom stays
    // positive.
    const Rect area(horizontal, top, std::max(1.0, view.width - 2 * horizontal), std::max(1.0, view.height - top - bottom));
    double z = std::min(area.width() / rect.width(), area.height() / rect.height());
    z = std::max(z, minZoom);
    if (z > maxFitZoom)
        z = maxFitZoom;
    z = std::min(z, maxZoom);
    setZoom(z);
    setOffset({ area.midX() - rect.midX() * z, area.midY() - rect.midY() * z });
}

std::optional<Rect> CanvasCamera::renderRegion(const Rect& frame) const
{
    const Size view = viewSize();
    if (!(view.width > 0) || !(view.height > 0))
        return std::nullopt;
    const double z = zoom();
    const double w = frame.width();
    const double h = frame.height();
    const Point origin = canvasToView(frame.origin);
    const Rect onScreen(origin, Size { w * z, h * z });
    const Rect bounds(-renderMargin, -renderMargin, view.width + 2 * renderMargin, view.height + 2 * renderMargin);
    const Rect visible = onScreen.intersected(bounds);
    if (visible.isEmpty())
        return std::nullopt;
    // Both limits matter: in a 1000 × 800 view a 3000 × 300 strip passes the area test but exceeds
    // the 2000-point side limit.
    if (onScreen.width() * onScreen.height() <= 2 * view.width * view.height
        && std::max(onScreen.width(), onScreen.height()) <= 2 * std::max(view.width, view.height))
        return Rect(0, 0, w, h);
    // A step of 64 to 128 points on screen, so panning re-renders only when a boundary is crossed.
    const double step = std::exp2(std::floor(std::log2(128 / z)));
    // Divides by zoom to get scene units, then snaps. At zoom 0.3 the step is 256, so an edge 100
    // points in (333 units) snaps down to 256.
    const auto down = [&](double v) { return std::floor(v / z / step) * step; };
    const auto up = [&](double v) { return std::ceil(v / z / step) * step; };
    const double minX = down(visible.minX() - onScreen.minX());
    const double minY = down(visible.minY() - onScreen.minY());
    const double maxX = up(visible.maxX() - onScreen.minX());
    const double maxY = up(visible.maxY() - onScreen.minY());
    // Snapping outwards can pass the scene's edge, so the result is clipped to the scene.
    const Rect region = Rect::fromEdges(minX, minY, maxX, maxY).intersected(Rect(0, 0, w, h));
    if (region.isEmpty())
        return std::nullopt;
    return region;
}

} // namespace tolvo
