#pragma once

#include <QString>
#include <string_view>

namespace tolvo {

// A fixed text of the interface, looked up in the string table.
QString localizedText(std::string_view key);

// Escaped rich text in which a run between single asterisks is shown in italics.
QString emphasisRichText(const QString& text);

// A tooltip that shows `text` as it is: escaped, inside a rich-text paragraph that keeps it on one line.
QString plainTooltip(const QString& text);

// A title for a menu item, tab or button, with "&" doubled so Qt draws it instead of taking it
// as the mnemonic marker.
QString mnemonicSafe(const QString& text);

} // namespace tolvo
