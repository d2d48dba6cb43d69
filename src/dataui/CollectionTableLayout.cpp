#include "dataui/CollectionTableLayout.h"

#include "dataui/DataImageCell.h"

#include <QFontMetrics>

#include <algorithm>

namespace tolvo::CollectionTableLayout {

int fieldColumnWidth(DataFieldType type) { return type == DataFieldType::longText ? 280 : 180; }

int numberColumnWidthFor(int textWidth)
{
    return std::clamp(textWidth + 2 * cellHorizontalPadding, numberColumnWidth, numberColumnMaximumWidth);
}

int longTextLines(const QFontMetrics& metrics, const QString& text, int width)
{
    if (text.isEmpty() || width <= 0)
        return 1;
    // Most cells hold one short line: measuring its advance is far cheaper than laying it out.
    if (!text.contains(QLatin1Char('\n')) && metrics.horizontalAdvance(text) <= width)
        return 1;
    const QRect bounds = metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text);
    const int lines = (bounds.height() + metrics.lineSpacing() / 2) / std::max(1, metrics.lineSpacing());
    return std::clamp(lines, 1, longTextMaximumLines);
}

int rowHeight(bool hasImageField, int textLines, int lineSpacing)
{
    const int text = std::max(1, textLines) * lineSpacing + 2 * cellVerticalPadding;
    const int image = hasImageField ? DataImageCell::height + 4 : 0;
    return std::max(text, image);
}

} // namespace tolvo::CollectionTableLayout
