#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QPointF>
#include <QRawFont>
#include <QString>

class QPainter;

namespace tolvo {

// Text set with every digit in a cell of the widest digit's advance, so a number does not shift
// while its digits change (Qt 6.4 cannot turn on the font's tabular figures). Glyphs are placed
// directly, without shaping, which keeps many small labels cheap to draw; text with a character
// the font lacks is measured and drawn by Qt's own layout instead, with its fallback fonts.
class TabularDigits {
public:
    explicit TabularDigits(const QFont& font);

    const QFont& font() const { return m_font; }
    double width(const QString& text) const;
    double ascent() const { return m_ascent; }
    double height() const { return m_height; }
    // `text` shortened at its end with "…" until it is at most `width` wide.
    QString elided(const QString& text, double width) const;
    // Draws `text` with its top-left corner at `topLeft` in the painter's pen colour.
    void draw(QPainter& painter, QPointF topLeft, const QString& text) const;

private:
    bool placeable(const QList<quint32>& glyphs, const QString& text) const;

    QFont m_font;
    QRawFont m_raw;
    double m_digitAdvance = 0;
    double m_ascent = 0;
    double m_height = 0;
};

} // namespace tolvo
