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

// The keyboard focus ring: `focusRingWidth` wide in the theme's ring colour. `paintFocusRing`
// draws it just inside `rect`, on a control's own edge; `paintFocusRingAround` draws it outside
// `face` with a gap of `focusRingGap`, for a face whose edge shows something of its own (an accent
// fill, a selection), which the ring must neither cover nor melt into. The ring then reaches
// `focusRingOutset` beyond the face.
inline constexpr qreal focusRingWidth = 2;
inline constexpr qreal focusRingGap = 1;
inline constexpr qreal focusRingOutset = focusRingWidth + focusRingGap;
void paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius);
void paintFocusRingAround(QPainter& painter, const QRectF& face, qreal radius);

// The small indeterminate spinner of work under way, twelve spokes fading around the centre
// of `box`; `turn` (0…1) is how far it has gone round.
void paintSpinner(QPainter& painter, const QRectF& box, const QColor& color, double turn);

// Short animations stand in for springs; tests switch them off to see end states at once.
bool panelAnimationsEnabled();
void setPanelAnimationsEnabled(bool enabled);
inline constexpr int springDurationMs = 200;

} // namespace tolvo
