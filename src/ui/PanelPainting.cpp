#include "ui/PanelPainting.h"

#include "ui/WindowTheme.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tolvo {

namespace {
bool animationsEnabled = true;
}

QPainterPath continuousRoundedRect(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    const qreal r = std::min({ radius, rect.width() / 2, rect.height() / 2 });
    if (r <= 0) {
        path.addRect(rect);
        return path;
    }
    // Each corner starts its curve farther out than a circular arc would and bends more gently,
    // so the straight edge flows into the corner without a visible kink.
    const qreal e = std::min({ r * 1.28, rect.width() / 2, rect.height() / 2 });
    const qreal c = e * 0.36;
    const qreal l = rect.left(), t = rect.top(), ri = rect.right(), b = rect.bottom();
    path.moveTo(l + e, t);
    path.lineTo(ri - e, t);
    path.cubicTo(ri - c, t, ri, t + c, ri, t + e);
    path.lineTo(ri, b - e);
    path.cubicTo(ri, b - c, ri - c, b, ri - e, b);
    path.lineTo(l + e, b);
    path.cubicTo(l + c, b, l, b - c, l, b - e);
    path.lineTo(l, t + e);
    path.cubicTo(l, t + c, l + c, t, l + e, t);
    path.closeSubpath();
    return path;
}

void paintRoundedShape(QPainter& painter, const QRectF& rect, qreal radius, const QBrush& fill, const QColor& border, qreal borderWidth)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(continuousRoundedRect(rect, radius));
    if (border.alpha() > 0 && borderWidth > 0) {
        const qreal inset = borderWidth / 2;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(border, borderWidth));
        painter.drawPath(continuousRoundedRect(rect.adjusted(inset, inset, -inset, -inset), std::max<qreal>(0, radius - inset)));
    }
    painter.restore();
}

void paintMaterialCapsule(QPainter& painter, const QRectF& rect)
{
    const ThemeColors& colors = WindowTheme::colors();
    const qreal radius = rect.height() / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A soft lift off the canvas below.
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(Qt::black, 0.08));
    painter.drawRoundedRect(rect.adjusted(-1, -0.5, 1, 1.5), radius + 1, radius + 1);
    painter.restore();
    paintRoundedShape(painter, rect, radius, withOpacity(colors.windowBackground, 0.88), colors.separator, 0.5);
}

void paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius)
{
    constexpr qreal half = focusRingWidth / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(WindowTheme::colors().focusRing, focusRingWidth));
    painter.drawPath(continuousRoundedRect(rect.adjusted(half, half, -half, -half), std::max<qreal>(0, radius - half)));
    painter.restore();
}

void paintFocusRingAround(QPainter& painter, const QRectF& face, qreal radius)
{
    paintFocusRing(painter, face.adjusted(-focusRingOutset, -focusRingOutset, focusRingOutset, focusRingOutset), radius + focusRingOutset);
}

void paintSpinner(QPainter& painter, const QRectF& box, const QColor& color, double turn)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.center());
    const double scale = std::min(box.width(), box.height()) / 16.0;
    const int spokes = 12;
    const int lead = int(std::floor(turn * spokes)) % spokes;
    QPen pen(color, 1.6 * scale, Qt::SolidLine, Qt::RoundCap);
    for (int i = 0; i < spokes; ++i) {
        const int age = (lead - i + spokes) % spokes;
        QColor spoke = color;
        spoke.setAlphaF(color.alphaF() * (1.0 - age / double(spokes) * 0.85));
        pen.setColor(spoke);
        painter.setPen(pen);
        const double angle = i * 2 * M_PI / spokes;
        const QPointF direction(std::sin(angle), -std::cos(angle));
        painter.drawLine(direction * 3.2 * scale, direction * 6.2 * scale);
    }
    painter.restore();
}

bool panelAnimationsEnabled()
{
    return animationsEnabled;
}

void setPanelAnimationsEnabled(bool enabled)
{
    animationsEnabled = enabled;
}

} // namespace tolvo
