#pragma once

// For the widgets and the layout engine's Qt side: the rest of the text engine keeps Qt out of
// its headers.

#include "platform/text/Font.h"

#include <QFont>
#include <QList>
#include <QTextLayout>

#include <optional>

namespace tolvo {

// The Qt font of `font`, unhinted like the renderer's, whose size in logical pixels is the font's
// point size, so a field set in it shows the face and size the renderer draws at that scale.
QFont qtFont(const Font& font);

// The colour emoji font at the size and letter spacing of `textFont`, for the emoji sequences of
// text set in it: one face for the whole sequence (no fallback per character, which would take
// the selectors and joiners from other fonts and split the picture), regular and upright, held
// for every script (see holdForEveryScript); nothing when no colour emoji font is installed.
std::optional<QFont> emojiQFont(const QFont& textFont);

// Without font merging Qt keeps, for every script, the face it finds first for a font, and it
// takes an emoji after a Devanagari or Thai letter to be in that script, for which it would pass
// over a colour font and find a face of the script. Looked up first for common characters, the
// font's face serves every script; the lookup is kept in this thread while a copy of the font
// lives.
void holdForEveryScript(const QFont& font);

// The emoji sequences of `text`, laid out in `textFont`, set in the colour emoji font at its size,
// one picture each, as the renderer sets them: formats for a QTextLayout or a text document's
// highlighter, none when the text has no sequence or no colour emoji font is installed. `font` is
// the colour font they use; keep it while the text is laid out (see holdForEveryScript).
struct ColorEmoji {
    QList<QTextLayout::FormatRange> formats;
    std::optional<QFont> font;
};
ColorEmoji colorEmoji(const QString& text, const QFont& textFont);

} // namespace tolvo
