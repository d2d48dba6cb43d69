#pragma once

#include "platform/geometry/Geometry.h"
#include "platform/observation/Observable.h"

#include <optional>

namespace tolvo {

// How one window sees the shared canvas: a canvas point p (scene pixels) lies at
// p × zoom + offset in the canvas view (points). It also knows the view's size, remembers
// whether the user has navigated by hand (which ends automatic fitting for good), and says which
// part of each scene is worth rendering. Main thread only.
class CanvasCamera : public Observable {
public:
    static constexpr double minZoom = 0.03;
    static constexpr double maxZoom = 2.0;
    // A fit never magnifies.
    static constexpr double maxFitZoom = 1.0;
    // How far outside the view a scene still renders, in points.
    static constexpr double renderMargin = 48;

    Point offset() const { return m_offset.get(); }
    double zoom() const { return m_zoom.get(); }
    Size viewSize() const { return m_viewSize.get(); }
    bool hasUserNavigated() const { return m_hasUserNavigated.get(); }

    void setOffset(Point offset) { m_offset.set(offset); }
    void setZoom(double zoom) { m_zoom.set(zoom); }
    void setViewSize(Size size) { m_viewSize.set(size); }
    void setHasUserNavigated(bool navigated) { m_hasUserNavigated.set(navigated); }

    Point canvasToView(Point p) const;
    Point viewToCanvas(Point p) const;

    // A pan by the user: always notifies, even by zero.
    void panBy(double dx, double dy);
    // Zooms by `factor` about `anchor` (view points), keeping the canvas point under it in place.
    void zoomBy(double factor, Point anchor);
    // Fits `rect` (canvas units) into the view inside the margins; never beyond zoom 1. Leaves
    // `hasUserNavigated` alone; does nothing for a null or empty rectangle or an unsized view.
    void zoomToFit(const Rect& rect, double top, double bottom, double horizontal);
    // The part of a scene at `frame` (canvas units) to render, in scene units from its top-left
    // corner: the whole scene while it is not much bigger than the view, else the visible part
    // snapped outwards to a power-of-two step; none when it lies well outside the view.
    std::optional<Rect> renderRegion(const Rect& frame) const;

private:
    Observed<Point> m_offset { this, Point { 0, 0 } };
    Observed<double> m_zoom { this, 0.25 };
    Observed<Size> m_viewSize { this, Size { 0, 0 } };
    Observed<bool> m_hasUserNavigated { this, false };
};

} // namespace tolvo
