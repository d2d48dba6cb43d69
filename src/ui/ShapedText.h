#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <QSyntaxHighlighter>

#include <optional>

class QPainter;
class QTextDocument;

namespace tolvo {

// Text in the panels as the canvas sets it: a line runs in the direction of its first strong
// letter (a Hebrew or Arabic name reads right to left in a left-aligned row, its numbers and Latin
// words in their places), and every emoji sequence is one colour picture, never a symbol font's
// outline beside a loose skin tone or joiner.

// Sets the emoji sequences of a text document's paragraphs in the colour emoji font, in the size
// of the document's font (rehighlight() after it changes); the document's text and undo history
// stay as they are.
class ColorEmojiHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

public:
    explicit ColorEmojiHighlighter(QTextDocument* document);

protected:
    void highlightBlock(const QString& text) override;

private:
    // The colour font of the last emoji set, held while the document lays them out.
    std::optional<QFont> m_emojiFont;
};

// The width `text` takes on one line in `font`, as drawTextLine draws it.
qreal textLineWidth(const QFont& font, const QString& text);

// Draws `text` on one line in the painter's font and pen into `rect`, placed by `flags` as
// QPainter::drawText places a single line (left, centre or right; top, centre or bottom).
void drawTextLine(QPainter& painter, const QRectF& rect, int flags, const QString& text);

} // namespace tolvo
