#include "dataui/CollectionTableLayout.h"

#include "dataui/DataImageCell.h"

#include <QTextLayout>

#include <algorithm>

namespace tolvo::CollectionTableLayout {

int fieldColumnWidth(DataFieldType type) { return type == DataFieldType::longText ? 280 : 180; }

int numberColumnWidthFor(int textWidth)
{
    return std::clamp(textWidth + 2 * cellHorizontalPadding, numberColumnWidth, numberColumnMostWidth(textWidth));
}

int numberColumnLeastWidth(int textWidth) { return std::max(numberColumnMinimumWidth, textWidth + 2 * cellHorizontalPadding); }

int numberColumnMostWidth(int textWidth) { return std::max(numberColumnMaximumWidth, textWidth + 2 * cellHorizontalPadding); }

int layOutLongText(QTextLayout& layout, int width)
{
    // Line breaks typed into the cell break the line; the text is shaped once.
    QString text = layout.text();
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(text);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    qreal y = 0;
    while (lines < longTextMaximumLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(1, width));
        line.setPosition(QPointF(0, y));
        y += line.height() + std::max<qreal>(0, line.leading());
        ++lines;
    }
    layout.endLayout();
    return std::max(1, lines);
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
