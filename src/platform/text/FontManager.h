#pragma once

#include "platform/text/EmojiSequences.h"
#include "platform/text/Font.h"
#include "platform/text/FontFace.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvo {

// The installed fonts, read from fontconfig. Names that come from documents are only ever
// compared with what fontconfig lists, never parsed as patterns or family lists.
// Safe on any thread; what it has read is forgotten whenever the set of installed fonts changes.
class FontManager {
public:
    // Family names without hidden (dot-prefixed) and private families, in the user's
    // file-name order: case-insensitive, digits compared as numbers.
    static std::vector<std::string> availableFamilies();

    // The faces of a family, normal widths first, then by weight; empty when it is not installed.
    static std::vector<FontFace> members(std::string_view family);

    // The face of the family that has at least the given traits, with as few others as possible,
    // closest to the weight (0…15); nothing when the family is not installed.
    static std::optional<Font> font(std::string_view family, FontTraits traits, int weight, double pointSize);

    // The face with exactly this PostScript name; nothing when it is not installed.
    static std::optional<Font> fontWithPostScriptName(std::string_view postScriptName, double pointSize);

    // The face of the same family and style with the bold trait; the font itself when the family
    // has none. Bold is never synthesised.
    static Font convertToBold(const Font& font);

    // Inter in the matching weight when installed, else the desktop's general font at that weight.
    static Font systemFont(double pointSize, SystemFontWeight weight);

    // Whether one face of the family has a glyph for every character of the text (UTF-8) other
    // than white space, and is not symbol-encoded; false when the family is not installed or the
    // text is not UTF-8.
    static bool familyCanDraw(std::string_view family, std::string_view text);

    // Whether any installed font has a glyph for the character.
    static bool installedFontsHave(char32_t character);

    // The colour emoji family fontconfig prefers for emoji (Noto Color Emoji where the setup
    // script installed it); nothing when no colour emoji font is installed.
    static std::optional<std::string> emojiFamily();

    // The stretches of UTF-16 text to set in the colour emoji family, one picture per sequence:
    // its emoji sequences (see emojiSequences) that the family has every character of, side by
    // side ones joined. None when no colour emoji font is installed.
    static std::vector<CodeUnitRange> colorEmojiRuns(std::u16string_view text);

    // Calls `handler` on the main thread after the set of installed fonts has changed.
    static void onFontSetChanged(std::function<void()> handler);
};

// Whether a face with charmaps in these encodings (FreeType's FT_Encoding tags) is symbol-encoded,
// putting pictures or other letters where its characters say Latin letters are: a face with a
// symbol charmap, or with a font-specific one (its own encoding) none of whose glyphs stands for a
// Latin letter. A Latin font with its own encoding draws letters.
bool isSymbolEncoding(const std::vector<std::uint32_t>& encodings, bool glyphsCoverLatinLetters);

} // namespace tolvo
