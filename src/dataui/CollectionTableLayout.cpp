#include "dataui/CollectionTableLayout.h"

#include "dataui/DataImageCell.h"
#include "platform/text/QtFont.h"
#include "ui/OneLineLabel.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <utility>

namespace tolvo::CollectionTableLayout {

int fieldColumnWidth(DataFieldType type) { return type == DataFieldType::longText ? 280 : 180; }

int numberColumnWidthFor(int textWidth)
{
    return std::clamp(textWidth + 2 * cellHorizontalPadding, numberColumnWidth, numberColumnMostWidth(textWidth));
}

int numberColumnLeastWidth(int textWidth) { return std::max(numberColumnMinimumWidth, textWidth + 2 * cellHorizontalPadding); }

int numberColumnMostWidth(int textWidth) { return std::max(numberColumnMaximumWidth, textWidth + 2 * cellHorizontalPadding); }

namespace {

const QChar cellEllipsis(0x2026);

// A line of text cut to `width` with an ellipsis, which also marks that more text follows.
QString cutCellLine(QString line, bool moreFollows, const QFontMetricsF& metrics, qreal width)
{
    if (!moreFollows)
        return closedUpEllipsis(line, metrics.elidedText(line, Qt::ElideRight, width));
    while (!line.isEmpty() && line.back().isSpace())
        line.chop(1);
    const QString fitted = metrics.elidedText(line, Qt::ElideRight, width - metrics.horizontalAdvance(cellEllipsis));
    return fitted == line ? line + cellEllipsis : closedUpEllipsis(line, fitted);
}

// Lays out up to `maximumLines` lines from the top; returns how many it took and where the text
// they hold ends.
std::pair<int, int> layOutCellLines(QTextLayout& layout, int width, int maximumLines)
{
    layout.beginLayout();
    int lines = 0;
    int end = 0;
    qreal y = 0;
    while (lines < maximumLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(1, width));
        line.setPosition(QPointF(0, y));
        y += line.height() + std::max<qreal>(0, line.leading());
        end = line.textStart() + line.textLength();
        ++lines;
    }
    layout.endLayout();
    return { std::max(1, lines), end };
}

} // namespace

int layOutLongText(QTextLayout& layout, int width, int maximumLines)
{
    // Line breaks typed into the cell break the line; the text is shaped once.
    QString text = layout.text();
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(text);
    const ColorEmoji emoji = colorEmoji(text, layout.font());
    layout.setFormats(emoji.formats);
    // The text's own direction, on the cell's left side.
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setTextDirection(Qt::LayoutDirectionAuto);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const auto [lines, end] = layOutCellLines(layout, width, maximumLines);
    if (lines < maximumLines || text.mid(end).trimmed().isEmpty())
        return lines;
    // Cut: the last line is laid out again as a single line of what is left, with an ellipsis.
    const int lastStart = layout.lineAt(lines - 1).textStart();
    const QString rest = text.mid(lastStart);
    const qsizetype lineEnd = rest.indexOf(QChar::LineSeparator);
    const QString last = rest.left(lineEnd < 0 ? rest.size() : lineEnd);
    layout.setText(text.left(lastStart) + cutCellLine(last, true, QFontMetricsF(layout.font()), width));
    const ColorEmoji cutEmoji = colorEmoji(layout.text(), layout.font());
    layout.setFormats(cutEmoji.formats);
    layOutCellLines(layout, width, maximumLines);
    return lines;
}

QString singleLineCellText(const QString& text, const QFontMetricsF& metrics, qreal width)
{
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    if (lineEnd < 0)
        return cutCellLine(text, false, metrics, width);
    return cutCellLine(text.left(lineEnd), !text.mid(lineEnd + 1).trimmed().isEmpty(), metrics, width);
}

int longTextLines(const QFont& font, const QString& text, int width)
{
    if (text.isEmpty() || width <= 0)
        return 1;
    QTextLayout layout(text, font);
    return layOutLongText(layout, width);
}

int rowHeight(bool hasImageField, int textLines, int lineSpacing)
{
    const int text = std::max(1, textLines) * lineSpacing + 2 * cellVerticalPadding;
    const int image = hasImageField ? DataImageCell::height + 4 : 0;
    return std::max(text, image);
}

} // namespace tolvo::CollectionTableLayout
