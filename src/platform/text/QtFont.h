#pragma once

// For the widgets only: the rest of the text engine keeps Qt out of its headers.

#include "platform/text/Font.h"

#include <QFont>
#include <QList>
#include <QTextLayout>

namespace tolvo {

// The Qt font of `font`, unhinted like the renderer's, whose size in logical pixels is the font's
// point size, so a field set in it shows the face and size the renderer draws at that scale.
QFont qtFont(const Font& font);

// The formats that set each emoji sequence of `text` in the colour emoji font, one picture each,
// as the renderer sets them; empty when the text has none or no colour emoji font is installed.
// They name the face only, so the size, spacing and colour stay those of the text around them: a
// QTextLayout or a text document's highlighter lays them over the text's own font.
QList<QTextLayout::FormatRange> colorEmojiFormats(const QString& text);

} // namespace tolvo
