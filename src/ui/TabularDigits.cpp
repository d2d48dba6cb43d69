#include "ui/TabularDigits.h"

#include <QFontMetricsF>
#include <QPainter>

namespace tolvo {

TabularDigits::TabularDigits(const QFont& font)
    : m_font(font)
    , m_raw(QRawFont::fromFont(font))
{
    const QFontMetricsF metrics(font);
    m_ascent = metrics.ascent();
    m_height = metrics.height();
    for (char c = '0'; c <= '9'; ++c)
        m_digitAdvance = std::max(m_digitAdvance, metrics.horizontalAdvance(QChar(c)));
}

bool TabularDigits::placeable(const QList<quint32>& glyphs, const QString& text) const
{
    return m_raw.isValid() && glyphs.size() == text.size() && !glyphs.contains(0);
}

double TabularDigits::width(const QString& text) const
{
    const QList<quint32> glyphs = m_raw.isValid() ? m_raw.glyphIndexesForString(text) : QList<quint32> {};
    if (!placeable(glyphs, text))
        return QFontMetricsF(m_font).horizontalAdvance(text);
    const QList<QPointF> own = m_raw.advancesForGlyphIndexes(glyphs);
    double total = 0;
    for (qsizetype i = 0; i < glyphs.size(); ++i)
        total += text[i].isDigit() ? m_digitAdvance : own.value(i).x();
    return total;
}

QString TabularDigits::elided(const QString& text, double available) const
{
    if (width(text) <= available)
        return text;
    const QString ellipsis = QStringLiteral("…");
    for (qsizetype keep = text.size() - 1; keep > 0; --keep) {
        const QString candidate = text.left(keep).trimmed() + ellipsis;
        if (width(candidate) <= available)
            return candidate;
    }
    return width(ellipsis) <= available ? ellipsis : QString();
}

void TabularDigits::draw(QPainter& painter, QPointF topLeft, const QString& text) const
{
    const QList<quint32> glyphs = m_raw.isValid() ? m_raw.glyphIndexesForString(text) : QList<quint32> {};
    if (!placeable(glyphs, text)) {
        painter.setFont(m_font);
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
