#pragma once

#include <QString>

class QFont;
#include <string_view>

namespace tolvo {

// A fixed text of the interface, looked up in the string table.
QString localizedText(std::string_view key);

// Escaped rich text in which a run between single asterisks is shown in italics.
QString emphasisRichText(const QString& text);

// The widest a tooltip's text runs before it wraps.
inline constexpr int tooltipTextWidth = 360;

// A tooltip that shows `text` as it is, escaped: its line breaks kept, and wrapped where a line
// would run wider than `tooltipTextWidth` in the tooltips' font (between words, and inside a word
// only where it alone is wider, as a long name without spaces is, never inside a character; an
// Arabic letter ending a line so cut takes its final form, a little wider).
QString plainTooltip(const QString& text);
// The same for a tooltip shown in `font`.
QString plainTooltip(const QString& text, const QFont& font);

// A title for a menu item, tab or button, with "&" doubled so Qt draws it instead of taking it
// as the mnemonic marker.
QString mnemonicSafe(const QString& text);

} // namespace tolvo
