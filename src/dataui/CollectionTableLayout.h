#pragma once

#include "data/DataField.h"

#include <QString>

class QFont;
class QFontMetricsF;
class QTextLayout;

namespace tolvo {

// The measures of the collection table.
namespace CollectionTableLayout {

inline constexpr int numberColumnMinimumWidth = 28;
inline constexpr int numberColumnWidth = 32;
inline constexpr int numberColumnMaximumWidth = 44;
inline constexpr int fieldColumnMinimumWidth = 120;
// Text inside a cell stands this far from the cell's sides.
inline constexpr int cellHorizontalPadding = 6;
inline constexpr int cellVerticalPadding = 6;
// Long text shows between one and this many lines, then scrolls while edited.
inline constexpr int longTextMaximumLines = 3;

// The width a field's column starts at: wider for long text.
int fieldColumnWidth(DataFieldType type);
// The row-number column for numbers `textWidth` wide: wide enough for the largest number,
// within its bounds, which give way to a number that needs more, so none is ever cut.
int numberColumnWidthFor(int textWidth);
// The narrowest and the widest the row-number column may be made for numbers `textWidth` wide.
int numberColumnLeastWidth(int textWidth);
int numberColumnMostWidth(int textWidth);

// The lines a long text takes wrapped at `width`, between one and the maximum.
int longTextLines(const QFont& font, const QString& text, int width);
// Lays out the text of `layout` in lines of `width` from the top, at most `maximumLines`, the last
// one ending in an ellipsis when the text goes on; returns how many lines it took (at least one).
int layOutLongText(QTextLayout& layout, int width, int maximumLines = longTextMaximumLines);
// What a single-line cell shows of its text: the first line, cut with an ellipsis at `width`,
// and ending in one when more lines follow.
QString singleLineCellText(const QString& text, const QFontMetricsF& metrics, qreal width);
// A row's height: one line of text, or the image cells' thumbnails, or the long text's lines.
int rowHeight(bool hasImageField, int textLines, int lineSpacing);

} // namespace CollectionTableLayout

} // namespace tolvo
