#include "platform/text/FontManager.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <algorithm>

namespace tolvo {
namespace {

bool interInstalled() { return !FontManager::members("Inter").empty(); }

TEST(FontManager, ListsFamiliesWithoutHiddenOnesInFileNameOrder)
{
    const auto families = FontManager::availableFamilies();
    ASSERT_FALSE(families.empty());
    for (const auto& family : families)
        EXPECT_NE(family.front(), '.') << family;
    EXPECT_TRUE(std::is_sorted(families.begin(), families.end(), [](const std::string& a, const std::string& b) {
        std::string la = a, lb = b;
        std::transform(la.begin(), la.end(), la.begin(), ::tolower);
        std::transform(lb.begin(), lb.end(), lb.begin(), ::tolower);
        return la < lb;
    }));
    EXPECT_EQ(std::adjacent_find(families.begin(), families.end()), families.end());
    if (interInstalled()) {
        // Faces group under their typographic family, as the font picker shows them.
        EXPECT_NE(std::find(families.begin(), families.end(), "Inter"), families.end());
        EXPECT_EQ(std::find(families.begin(), families.end(), "Inter Black"), families.end());
    }
}

TEST(FontManager, FacesOfAFamilyCarryNameWeightAndTraits)
{
    if (!interInstalled())
        GTEST_SKIP() << "Inter is not installed";
    const auto faces = FontManager::members("Inter");
    const auto named = [&](const std::string& postScriptName) {
        auto found = std::find_if(faces.begin(), faces.end(), [&](const FontFace& f) { return f.postScriptName == postScriptName; });
        EXPECT_NE(found, faces.end()) << postScriptName;
        return found == faces.end() ? FontFace {} : *found;
    };
    struct Case {
        const char* postScriptName;
        const char* styleName;
        int weight;
        bool bold;
        bool italic;
    };
    for (const Case& c : { Case { "Inter-Thin", "Thin", 2, false, false }, Case { "Inter-ExtraLight", "Extra Light", 3, false, false },
                           Case { "Inter-Light", "Light", 4, false, false }, Case { "Inter-Regular", "Regular", 5, false, false },
                           Case { "Inter-Medium", "Medium", 6, false, false }, Case { "Inter-SemiBold", "Semi Bold", 8, false, false },
                           Case { "Inter-Bold", "Bold", 9, true, false }, Case { "Inter-ExtraBold", "Extra Bold", 10, true, false },
                           Case { "Inter-Black", "Black", 11, true, false }, Case { "Inter-BoldItalic", "Bold Italic", 9, true, true } }) {
        const FontFace face = named(c.postScriptName);
        EXPECT_EQ(face.family, "Inter");
        EXPECT_EQ(face.styleName, c.styleName);
        EXPECT_EQ(face.weight, c.weight) << c.postScriptName;
        EXPECT_EQ(face.traits.bold, c.bold) << c.postScriptName;
        EXPECT_EQ(face.traits.italic, c.italic) << c.postScriptName;
    }
    EXPECT_TRUE(std::is_sorted(faces.begin(), faces.end(), [](const FontFace& a, const FontFace& b) { return a.weight < b.weight; }));
}

TEST(FontManager, NamesFromDocumentsAreNeverReadAsPatternsOrLists)
{
    for (const char* name : { "Nonexistent Family", "", "Inter:weight=200", "Inter,DejaVu Sans", "Nonexistent,Inter",
                              "*", "Inter\nDejaVu Sans" }) {
        EXPECT_TRUE(FontManager::members(name).empty()) << name;
        EXPECT_FALSE(FontManager::font(name, {}, 5, 12)) << name;
        EXPECT_FALSE(FontManager::fontWithPostScriptName(name, 12)) << name;
    }
    EXPECT_TRUE(FontManager::members(std::string("Inter\0Black", 11)).empty());
}

TEST(FontManager, FindsFacesByFamilyAndWeightAndByPostScriptName)
{
    if (!interInstalled())
        GTEST_SKIP() << "Inter is not installed";
    auto regular = FontManager::font("Inter", {}, 5, 40);
    ASSERT_TRUE(regular);
    EXPECT_EQ(regular->face()->postScriptName, "Inter-Regular");
    EXPECT_EQ(regular->pointSize(), 40);
    FontTraits italic;
    italic.italic = true;
    EXPECT_EQ(FontManager::font("Inter", italic, 9, 40)->face()->postScriptName, "Inter-BoldItalic");

    auto black = FontManager::fontWithPostScriptName("Inter-Black", 30);
    ASSERT_TRUE(black);
    EXPECT_EQ(black->face()->styleName, "Black");
    EXPECT_FALSE(FontManager::fontWithPostScriptName("inter-black", 30)) << "PostScript names are exact";
}

TEST(FontManager, BoldConversionFindsARealFaceOrKeepsTheFont)
{
    if (!interInstalled())
        GTEST_SKIP() << "Inter is not installed";
    const Font regular = *FontManager::fontWithPostScriptName("Inter-Regular", 20);
    EXPECT_EQ(FontManager::convertToBold(regular).face()->postScriptName, "Inter-Bold");
    const Font italic = *FontManager::fontWithPostScriptName("Inter-Italic", 20);
    EXPECT_EQ(FontManager::convertToBold(italic).face()->postScriptName, "Inter-BoldItalic");
    const Font black = *FontManager::fontWithPostScriptName("Inter-Black", 20);
    EXPECT_EQ(FontManager::convertToBold(black), black);
    // A family without a bold face keeps the font rather than faking one.
    const auto faces = FontManager::members("DejaVu Math TeX Gyre");
    if (!faces.empty()) {
        const Font math = *FontManager::font("DejaVu Math TeX Gyre", {}, 5, 20);
        EXPECT_EQ(FontManager::convertToBold(math), math);
    }
}

TEST(FontManager, SystemFontIsInterInItsWeights)
{
    if (!interInstalled())
        GTEST_SKIP() << "Inter is not installed";
    const std::pair<SystemFontWeight, const char*> expected[] = {
        { SystemFontWeight::regular, "Inter-Regular" }, { SystemFontWeight::medium, "Inter-Medium" },
        { SystemFontWeight::semibold, "Inter-SemiBold" }, { SystemFontWeight::bold, "Inter-Bold" },
        { SystemFontWeight::heavy, "Inter-ExtraBold" }, { SystemFontWeight::black, "Inter-Black" },
    };
    for (const auto& [weight, postScriptName] : expected) {
        const Font font = FontManager::systemFont(50, weight);
        EXPECT_TRUE(font.isSystemFont());
        ASSERT_TRUE(font.face());
        EXPECT_EQ(font.face()->postScriptName, postScriptName);
    }
}

TEST(FontManager, TellsWhetherAFamilyCanDrawAText)
{
    const struct {
        const char* family;
        const char* text;
        bool covered;
    } cases[] = {
        { "DejaVu Sans", "DejaVu Sans", true },
        { "DejaVu Sans", " \t ", true }, // white space is drawn by any font
        { "DejaVu Sans", "Kanji 漢字", false },
        { "Noto Color Emoji", "Noto Color Emoji", false }, // pictures, and no letters for its name
        { "Noto Color Emoji", "😀", true },
        { "No Such Family", "No Such Family", false },
        { "DejaVu Sans", "\xff\xfe", false }, // not UTF-8
        // Symbol-encoded: their characters claim Latin letters where they draw dingbats and Greek.
        { "D050000L", "D050000L", false },
        { "Standard Symbols PS", "Standard Symbols PS", false },
        // A Latin Type 1 font with an encoding of its own draws its letters.
        { "LMRoman10", "LMRoman10", true },
    };
    for (const auto& c : cases) {
        if (std::string_view(c.family) != "No Such Family" && FontManager::members(c.family).empty())
            continue; // not installed here
        EXPECT_EQ(FontManager::familyCanDraw(c.family, c.text), c.covered) << c.family << " / " << c.text;
    }
}

TEST(FontManager, ASymbolCharmapOrAnOwnEncodingWithoutLatinLettersMakesAFaceSymbolEncoded)
{
    const struct {
        const char* face;
        std::vector<std::uint32_t> encodings;
        bool latinGlyphs;
        bool symbol;
    } cases[] = {
        { "OpenType text font", { FT_ENCODING_UNICODE, FT_ENCODING_APPLE_ROMAN, FT_ENCODING_UNICODE }, true, false },
        { "CFF text font", { FT_ENCODING_UNICODE, FT_ENCODING_ADOBE_STANDARD }, true, false },
        { "CFF expert set", { FT_ENCODING_UNICODE, FT_ENCODING_ADOBE_EXPERT }, true, false },
        { "Windows symbol font", { FT_ENCODING_MS_SYMBOL }, false, true },
        { "symbol font with a Mac charmap and Latin glyph names", { FT_ENCODING_APPLE_ROMAN, FT_ENCODING_MS_SYMBOL }, true, true },
        { "dingbats beside a Unicode charmap", { FT_ENCODING_UNICODE, FT_ENCODING_UNICODE, FT_ENCODING_ADOBE_CUSTOM }, false, true },
        { "Greek Type 1 with its own encoding", { FT_ENCODING_ADOBE_CUSTOM }, false, true },
        { "Latin Type 1 with its own encoding", { FT_ENCODING_UNICODE, FT_ENCODING_ADOBE_CUSTOM }, true, false },
        { "non-Latin text font", { FT_ENCODING_UNICODE }, false, false },
        { "no charmap", {}, false, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(isSymbolEncoding(c.encodings, c.latinGlyphs), c.symbol) << c.face;
}

} // namespace
} // namespace tolvo
