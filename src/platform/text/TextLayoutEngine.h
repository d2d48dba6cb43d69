#pragma once

// Inside the platform layer only: the Qt layout behind an AttributedString.

#include "platform/text/AttributedString.h"

#include <QList>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

#include <optional>
#include <vector>

namespace tolvo {

// Holds the shaped text once and breaks it into lines at any width; shaping is not repeated when
// only the width changes, which keeps balancing (many widths) cheap.
class TextLayoutEngine {
public:
    struct Line {
        int start = 0;
        int length = 0;
        double top = 0;
        double height = 0;
        double baseline = 0;
        double bottom() const { return top + height; }
    };

    explicit TextLayoutEngine(const AttributedString& text);

    // The lines at `width`; the Qt lines of qtLayout() stay valid until the next call.
    const std::vector<Line>& layout(double width);

    QTextLayout& qtLayout() { return m_layout; }
    const QString& text() const { return m_text; }
    const QList<QTextLayout::FormatRange>& formats() const { return m_formats; }
    const QFont& baseFont() const { return m_baseFont; }
    // The options of the laid-out text, without wrapping for a single line.
    QTextOption option(bool wraps) const;

    // Every place a line may start without breaking a word or a grapheme cluster, by the same
    // line breaking rules the layout follows (the text's start and the starts after hard line
    // ends included), ascending, in UTF-16 code units. Found once, by laying the text out with
    // each line as short as breaking at word boundaries allows; the next layout() lays the text
    // out anew at its width.
    const std::vector<int>& wordBoundaryBreaks();

    // Widths that Qt's fixed-point layout can hold.
    static double usableWidth(double width);

    // Qt lays text out in units of a quarter point: it rounds font sizes to whole pixels, and a
    // finer unit keeps a fractional point size (37.3) within an eighth of a point of what it is.
    static constexpr double unitsPerPoint = 4;

private:
    QString m_text;
    QFont m_baseFont;
    QList<QTextLayout::FormatRange> m_formats;
    Qt::Alignment m_alignment;
    double m_lineHeightMultiple = 1;
    QTextLayout m_layout;
    std::optional<double> m_width;
    std::vector<Line> m_lines;
    std::optional<std::vector<int>> m_wordBoundaryBreaks;
};

} // namespace tolvo
