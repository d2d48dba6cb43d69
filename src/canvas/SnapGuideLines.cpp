/*
 * Paints the lines a drag has snapped to over the whole widget. The setters store guides, zoom and
 * origin and ask for a repaint only when a value changed, and for zoom and origin only while there
 * are guides to move; linePosition() combines the three when painting.
 */
#include "canvas/SnapGuideLines.h"

#include "ui/WindowTheme.h"

#include <QPainter>

namespace tolvo {

SnapGuideLines::SnapGuideLines(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void SnapGuideLines::setGuides(std::vector<SnapGuide> guides)
{
    if (guides == m_guides)
        return;
    m_guides = std::move(guides);
    update();
}

void SnapGuideLines::setZoom(double zoom)
{
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    if (!m_guides.empty())
        update();
}

void SnapGuideLines::setOrigin(Point origin)
{
    if (origin == m_origin)
        return;
    m_origin = origin;
    if (!m_guides.empty())
        update();
}

double SnapGuideLines::linePosition(const SnapGuide& guide) const
{
    const double origin = guide.axis == SnapGuide::Axis::vertical ? m_origin.x : m_origin.y;
    // The origin is already in points and is not scaled: position 50 at zoom 2 with origin 10 lies
    // at 110.
    return guide.position * m_zoom + origin;
}

void SnapGuideLines::paintEvent(QPaintEvent*)
{
    if (m_guides.empty())
        return;
    QPainter painter(this);
    painter.setPen(QPen(WindowTheme::colors().pink, 1));
    for (const SnapGuide& guide : m_guides) {
        const double p = linePosition(guide);
        if (guide.axis == SnapGuide::Axis::vertical)
            painter.drawLine(QPointF(p, 0), QPointF(p, height()));
        else
            painter.drawLine(QPointF(0, p), QPointF(width(), p));
    }
}

} // namespace tolvo
