#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QPointF>
#include <QRawFont>
#include <QString>

class QPainter;

namespace tolvo {

// Numbers set with every digit in a cell of the widest digit's advance, so a value does not
// shift while its digits change (Qt 6.4 cannot turn on the font's tabular figures). Glyphs are
// placed directly, without shaping, which keeps a ruler's many labels cheap to draw.
class RulerDigits {
public:
    explicit RulerDigits(const QFont& font);

    const QFont& font() const { return m_font; }
    double width(const QString& text) const;
    double ascent() const { return m_ascent; }
    double height() const { return m_height; }
    // Draws `text` with its top-left corner at `topLeft` in the painter's pen colour.
    void draw(QPainter& painter, QPointF topLeft, const QString& text) const;

private:
    double advance(QChar c, quint32 glyph) const;

    QFont m_font;
    QRawFont m_raw;
    double m_digitAdvance = 0;
    double m_ascent = 0;
    double m_height = 0;
};

} // namespace tolvo
