#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace tolvo {

// A rounded rectangle with smooth (continuous) corners: the shape of every panel field, card
// and tab, and also their hit area.
QPainterPath continuousRoundedRect(const QRectF& rect, qreal radius);

// Fills the shape and, when `border` is visible, strokes `borderWidth` inside its edge.
void paintRoundedShape(QPainter& painter, const QRectF& rect, qreal radius, const QBrush& fill,
    const QColor& border = Qt::transparent, qreal borderWidth = 1);

// A capsule of the regular material: the window colour, slightly translucent, with a hairline,
// for small readouts that float over the canvas.
void paintMaterialCapsule(QPainter& painter, const QRectF& rect);

// The keyboard focus ring around a control's shape.
void paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius);

// The small indeterminate spinner of work under way, twelve spokes fading around the centre
// of `box`; `turn` (0…1) is how far it has gone round.
void paintSpinner(QPainter& painter, const QRectF& box, const QColor& color, double turn);

// Short animations stand in for springs; tests switch them off to see end states at once.
bool panelAnimationsEnabled();
void setPanelAnimationsEnabled(bool enabled);
inline constexpr int springDurationMs = 200;

} // namespace tolvo
