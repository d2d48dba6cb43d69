/*
 * Measures and draws short numbers whose digits share one cell width. The constructor finds the
 * widest of the ten digits; width and draw then step through the glyphs with the same cell rule,
 * so a change to one must be made in the other. Without a usable raw font both turn to Qt's
 * ordinary text layout.
 */
#include "canvas/RulerDigits.h"

#include <QFontMetricsF>
#include <QPainter>

namespace tolvo {

RulerDigits::RulerDigits(const QFont& font)
    : m_font(font)
    , m_raw(QRawFont::fromFont(font))
{
    const QFontMetricsF metrics(font);
    m_ascent = metrics.ascent();
    m_height = metrics.height();
    for (char c = '0'; c <= '9'; ++c)
        m_digitAdvance = std::max(m_digitAdvance, metrics.horizontalAdvance(QChar(c)));
}

double RulerDigits::advance(QChar c, quint32 glyph) const
{
    if (c.isDigit())
        return m_digitAdvance;
    const QList<QPointF> advances = m_raw.advancesForGlyphIndexes(QList<quint32> { glyph });
    return advances.isEmpty() ? 0 : advances.front().x();
}

double RulerDigits::width(const QString& text) const
{
    if (!m_raw.isValid())
        return QFontMetricsF(m_font).horizontalAdvance(text);
    const QList<quint32> glyphs = m_raw.glyphIndexesForString(text);
    double total = 0;
    for (qsizetype i = 0; i < glyphs.size() && i < text.size(); ++i)
        total += advance(text[i], glyphs[i]);
    return total;
}

void RulerDigits::draw(QPainter& painter, QPointF topLeft, const QString& text) const
{
    // An invalid raw font leaves the list empty, which sends non-empty text to drawText below.
    const QList<quint32> glyphs = m_raw.isValid() ? m_raw.glyphIndexesForString(text) : QList<quint32> {};
    // A character the font lacks needs Qt's fallback fonts: let it lay the text out.
    if (glyphs.size() != text.size() || glyphs.contains(0)) {
        painter.setFont(m_font);
        // drawText and drawGlyphRun place the baseline, so the ascent is added to the top.
        painter.drawText(QPointF(topLeft.x(), topLeft.y() + m_ascent), text);
        return;
    }
    const QList<QPointF> own = m_raw.advancesForGlyphIndexes(glyphs);
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    double x = 0;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const double glyphAdvance = own.value(i).x();
        const double cell = text[i].isDigit() ? m_digitAdvance : glyphAdvance;
        // Centres a narrow digit in its cell: an advance of 4 in a cell of 6 starts 1 further
        // right.
        positions.append(QPointF(x + (cell - glyphAdvance) / 2, 0));
        x += cell;
    }
    QGlyphRun run;
    run.setRawFont(m_raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(QPointF(topLeft.x(), topLeft.y() + m_ascent), run);
}

} // namespace tolvo
