#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

class QPainter;

namespace tolvo {

// The soft shadow under an artboard, blurred once into a small image per pixel ratio and colour
// and drawn in eight pieces around the artboard (its middle is hidden under the artboard), so
// that panning twenty scenes costs a few blits each.
class ArtboardShadow {
public:
    static constexpr double blurRadius = 10;
    static constexpr double offsetY = 2;

    // Draws the shadow of an artboard at `frame` (points) in `color`.
    void paint(QPainter& painter, const QRectF& frame, const QColor& color);
    // The area the shadow of `frame` covers.
    static QRectF bounds(const QRectF& frame);

private:
    void prepare(double ratio, const QColor& color);

    QImage m_image;
    double m_ratio = 0;
    QColor m_color;
};

} // namespace tolvo
