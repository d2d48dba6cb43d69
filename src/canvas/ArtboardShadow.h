#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

#include <vector>

class QPainter;

namespace tolvo {

// The soft shadow under an artboard. It is blurred once into a small image per pixel ratio and
// colour, and from that the four bands around an artboard of a given size are drawn once (its
// middle is hidden under the artboard), so panning twenty scenes costs four plain blits each.
class ArtboardShadow {
public:
    static constexpr double blurRadius = 16;
    static constexpr double offsetY = 6;
    // Black at this opacity, in light and dark alike.
    static constexpr double opacity = 0.22;
    // Artboard sizes whose bands are kept (scenes mostly share a size).
    static constexpr std::size_t keptSizes = 8;

    // Draws the shadow of an artboard at `frame` (points) in `color`.
    void paint(QPainter& painter, const QRectF& frame, const QColor& color);
    // The area the shadow of `frame` covers.
    static QRectF bounds(const QRectF& frame);

private:
    struct Bands {
        QSizeF frameSize;
        QImage top, bottom, left, right;
    };

    void prepare(double ratio, const QColor& color);
    const Bands& bands(const QSizeF& frameSize);
    // Draws the blurred image's nine slices (all but the middle) stretched over `target`.
    void paintSlices(QPainter& painter, const QRectF& target) const;

    QImage m_image;
    double m_ratio = 0;
    QColor m_color;
    std::vector<Bands> m_bands; // most recently used last
};

} // namespace tolvo
