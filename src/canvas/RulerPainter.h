#pragma once

#include "ui/TabularDigits.h"
#include "canvas/RulerScenes.h"
#include "canvas/RulerViewport.h"

#include <QColor>

#include <optional>

class QPainter;

namespace tolvo {

// Fills a horizontal or vertical line `width` points thick centred on `at`, from `from` to `to`
// along it, snapped to whole device pixels and drawn without antialiasing: crisp, and far cheaper
// than a stroked line, whose antialiased edges cost a blend per row of a long vertical line.
// A line thinner than a device pixel takes one pixel at a lighter colour. Over a known opaque
// `backdrop` the colour is composited in advance, so the fill is opaque: Qt hands translucent fills
// of many rows to its thread pool, which costs more than the fill.
void fillCrispLine(QPainter& painter, Qt::Orientation orientation, double at, double from, double to, double width,
                   QColor color, std::optional<QColor> backdrop = std::nullopt);

// `top` composited over the opaque `bottom`.
QColor compositeOver(const QColor& top, const QColor& bottom);

// Everything the rulers draw at one moment, read from the camera and the project.
struct RulerPicture {
    RulerViewport viewport;
    Point origin;
    Rect selection = Rect::null();
    RulerGuidePreview preview;
};

// Draws the rulers over a view of the picture's size: the guide preview, the two strips with the
// selection band, every tick of both strips as one path with the major ones numbered, and the
// strips' inner edges. Kept apart from the widget so that it can be measured on its own.
class RulerPainter {
public:
    RulerPainter();

    void paint(QPainter& painter, const RulerPicture& picture) const;
    // Where the new guide's number lies in the view, for the widget's mask; empty without one.
    QRectF previewLabelRect(const RulerGuidePreview& preview) const;

private:
    void paintPreview(QPainter& painter, const RulerGuidePreview& preview) const;
    void paintScale(QPainter& painter, const RulerPicture& picture) const;

    TabularDigits m_tickDigits;
    TabularDigits m_labelDigits;
};

} // namespace tolvo
