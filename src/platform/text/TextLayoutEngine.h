#pragma once

// Inside the platform layer only: the Qt layout behind an AttributedString.

#include "platform/text/AttributedString.h"

#include <QGlyphRun>
#include <QList>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

#include <memory>
#include <optional>
#include <vector>

namespace tolvo {

// Holds the shaped text once and breaks it into lines at any width; shaping is not repeated when
// only the width changes, which keeps balancing (many widths) cheap.
//
// Each paragraph (the text between line ends) runs in the direction of its first strong letter,
// as the platform's natural writing direction does: a Hebrew or Arabic paragraph right to left,
// with its numbers and Latin words in their places; the alignment keeps its fixed sides. Emoji
// sequences are set in the colour emoji font, each one picture.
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

    // The lines at `width`; the Qt lines of qtLine() stay valid until the next call.
    const std::vector<Line>& layout(double width);

    // Line `index` of the last layout, placed as its Line says (in units of the layout).
    QTextLine qtLine(std::size_t index) const;
    // The glyphs of the last layout, every paragraph's.
    QList<QGlyphRun> glyphRuns() const;

    const QString& text() const { return m_text; }
    const QList<QTextLayout::FormatRange>& formats() const { return m_formats; }
    const QFont& baseFont() const { return m_baseFont; }
    // The writing direction of the paragraph that holds the character at `position`.
    Qt::LayoutDirection direction(int position) const;
    // The options of the laid-out text in a paragraph of `direction`, without wrapping for a
    // single line.
    QTextOption option(bool wraps, Qt::LayoutDirection direction) const;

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
    // A paragraph with the line end that closes it, laid out on its own.
    struct Paragraph {
        int start = 0;
        int length = 0;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        std::unique_ptr<QTextLayout> layout;
    };

    QString m_text;
    QFont m_baseFont;
    QList<QTextLayout::FormatRange> m_formats;
    // The colour emoji fonts of the formats, which keep their face for every script while held.
    std::vector<QFont> m_emojiFonts;
    Qt::Alignment m_alignment;
    double m_lineHeightMultiple = 1;
    std::vector<Paragraph> m_paragraphs;
    std::optional<double> m_width;
    std::vector<Line> m_lines;
    // Where each line of m_lines is: its paragraph, and its index there.
    std::vector<std::pair<std::size_t, int>> m_qtLines;
    std::optional<std::vector<int>> m_wordBoundaryBreaks;
};

} // namespace tolvo
