#include "ui/ShapedText.h"

#include "platform/text/QtFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextDocument>
#include <QTextLayout>

namespace tolvo {

namespace {

constexpr qreal unboundedWidth = 1e6;

// The line of `text` in `font` with its emoji as pictures, in the direction of its text.
struct ShapedLine {
    ColorEmoji emoji;
    QTextLayout layout;
    QTextLine line;

    ShapedLine(const QString& text, const QFont& font, QPaintDevice* device, ColorEmoji pictures)
        : emoji(std::move(pictures))
        , layout(text, font, device)
    {
        QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
        option.setTextDirection(Qt::LayoutDirectionAuto); // that of the text's first strong letter
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.setFormats(emoji.formats);
        layout.beginLayout();
        line = layout.createLine();
        if (line.isValid())
            line.setLineWidth(unboundedWidth);
        layout.endLayout();
    }
};

} // namespace

ColorEmojiHighlighter::ColorEmojiHighlighter(QTextDocument* document)
    : QSyntaxHighlighter(document)
{
}

void ColorEmojiHighlighter::highlightBlock(const QString& text)
{
    ColorEmoji emoji = colorEmoji(text, document()->defaultFont());
    for (const QTextLayout::FormatRange& range : emoji.formats)
        setFormat(range.start, range.length, range.format);
    if (emoji.font)
        m_emojiFont = std::move(emoji.font);
}

qreal textLineWidth(const QFont& font, const QString& text)
{
    ColorEmoji emoji = colorEmoji(text, font);
    if (emoji.formats.isEmpty())
        return QFontMetricsF(font).horizontalAdvance(text);
    const ShapedLine shaped(text, font, nullptr, std::move(emoji));
    return shaped.line.isValid() ? shaped.line.naturalTextWidth() : 0;
}

void drawTextLine(QPainter& painter, const QRectF& rect, int flags, const QString& text)
{
    ColorEmoji emoji = colorEmoji(text, painter.font());
    if (emoji.formats.isEmpty()) {
        // Qt's own single line, in the text's direction rather than the widget's.
        painter.save();
        painter.setLayoutDirection(Qt::LayoutDirectionAuto);
        painter.drawText(rect, flags, text);
        painter.restore();
        return;
    }
    const ShapedLine shaped(text, painter.font(), painter.device(), std::move(emoji));
    if (!shaped.line.isValid())
        return;
    // Placed as Qt places a single line: by its natural width, and by the font's height, so a
    // line with a picture stands where the same line without one does.
    const QFontMetricsF metrics(painter.font(), painter.device());
    const qreal width = shaped.line.naturalTextWidth();
    qreal x = rect.left();
    if (flags & Qt::AlignRight)
        x = rect.right() - width;
    else if (flags & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - width) / 2;
    qreal top = rect.top();
    if (flags & Qt::AlignBottom)
        top = rect.bottom() - metrics.height();
    else if (flags & Qt::AlignVCenter)
        top = rect.top() + (rect.height() - metrics.height()) / 2;
    const qreal baseline = top + metrics.ascent();
    shaped.line.draw(&painter, QPointF(x, baseline - shaped.line.ascent()));
}

} // namespace tolvo
