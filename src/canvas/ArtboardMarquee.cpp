#include "canvas/ArtboardMarquee.h"

#include "ui/WindowTheme.h"

#include <QPainter>

namespace tolvo {

ArtboardMarquee::ArtboardMarquee(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void ArtboardMarquee::setMarquee(std::optional<Rect> marquee, double zoom)
{
    if (marquee && marquee->isNull())
        marquee.reset();
    if (marquee == m_marquee && zoom == m_zoom)
        return;
    m_marquee = marquee;
    m_zoom = zoom;
    update();
}

std::optional<QRectF> ArtboardMarquee::band() const
{
    if (!m_marquee)
        return std::nullopt;
    const Rect m = m_marquee->standardized();
    return QRectF(m.minX() * m_zoom, m.minY() * m_zoom, m.width() * m_zoom, m.height() * m_zoom);
}

void ArtboardMarquee::paintEvent(QPaintEvent*)
{
    const auto area = band();
    if (!area)
        return;
    QPainter painter(this);
    const QColor accent = WindowTheme::colors().accent;
    painter.fillRect(*area, withOpacity(accent, 0.08));
    // A 1-point border inside the band's edge.
    painter.setPen(QPen(withOpacity(accent, 0.8), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area->adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace tolvo
