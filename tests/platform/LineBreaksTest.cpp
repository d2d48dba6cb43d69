/*
 * Checks where wrapped text breaks, and that asking about breaks leaves rendering alone. Text in a
 * bold system font is laid out at a given width and its line starts are compared with expected
 * offsets, while breaks inside words come from a second query on the same text. Offsets count
 * UTF-16 units, so a soft hyphen takes one place although it is two bytes in UTF-8. Widths that
 * give a wanted wrapping are searched for, since they depend on the font.
 */
#include "platform/text/AttributedString.h"
#include "platform/text/FontManager.h"
#include "platform/text/Graphemes.h"
#include "platform/text/TextLayoutEngine.h"
#include "platform/text/TextRenderer.h"

#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include <string>
#include <vector>

namespace tolvo {
namespace {

AttributedString textOf(std::string text, double size = 40)
{
    return AttributedString(std::move(text), FontManager::systemFont(size, SystemFontWeight::bold), { 0, 0, 0 });
}

using Starts = std::vector<std::size_t>;

// The narrowest of the widths 20, 25, 30, … at which the text wraps into the given lines.
std::optional<double> widthWithLines(const AttributedString& text, const Starts& starts)
{
    for (double width = 20; width < 2000; width += 5) {
        if (text.lineStarts(width) == starts)
            return width;
    }
    return std::nullopt;
}

TEST(LineBreaks, OnlyAWordTooLongForItsLineBreaksInside)
{
    const AttributedString long_ = textOf("Donaudampfschifffahrt fährt");
    const Starts broken = long_.breaksInsideWords(150);
    ASSERT_FALSE(broken.empty());
    // The long word fills offsets 0 to 20 and the space sits at 21, so a start of 22, before the
    // second word, would be a break between words.
    for (const std::size_t start : broken)
        EXPECT_LT(start, 21u) << "only the long word breaks inside";
    EXPECT_TRUE(long_.breaksInsideWords(5000).empty());
    EXPECT_EQ(long_.lineStarts(5000), Starts { 0 });

    // Breaks the text offers are between words: after spaces and hard line ends, at a soft
    // hyphen, between ideographs.
    struct Case {
        const char* text;
        Starts starts;
    };
    // In the second case the newline is at 4 and the paragraph separator at 9, so the next lines
    // start at 5 and 10: a separator belongs to the line it ends.
    for (const Case& c : { Case { "Gewohnheiten verfolgen", { 0, 13 } }, Case { "Eins\nZwei\u2029Drei", { 0, 5, 10 } },
                           Case { "Lieblings\u00ADrezepte", { 0, 10 } }, Case { "今日から始めよう", { 0, 4 } },
                           Case { "E-Mail-Adresse", { 0, 7 } } }) {
        const AttributedString text = textOf(c.text);
        const std::optional<double> width = widthWithLines(text, c.starts);
        ASSERT_TRUE(width) << c.text;
        EXPECT_TRUE(text.breaksInsideWords(*width).empty()) << c.text << " at " << *width;
    }

    // A word breaks between grapheme clusters, never inside one.
    const AttributedString accents = textOf("e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301");
    const std::string utf8 = accents.string();
    // Each cluster is a letter plus its combining accent, two units, so boundaries fall at 0, 2, 4
    // and so on, and an odd start would cut an accent off.
    const std::vector<std::size_t> clusters
        = graphemeBoundaries(QString::fromStdString(utf8).toStdU16String());
    const Starts inside = accents.breaksInsideWords(60);
    ASSERT_FALSE(inside.empty());
    for (const std::size_t start : inside)
        EXPECT_TRUE(std::binary_search(clusters.begin(), clusters.end(), start)) << start;
}

TEST(LineBreaks, FindingTheWordBoundariesLeavesTheDrawnLinesAsTheyWere)
{
    const AttributedString text = textOf("Ihre Lieblingsrezepte jederzeit griffbereit");
    TextDrawing drawing;
    drawing.width = 400;
    drawing.height = 300;
    drawing.rect = Rect(0, 0, 400, 300);
    // Rendered from a second object with the same string, so the boundary query below cannot have
    // touched its layout.
    const std::optional<TextBitmap> fresh = renderText(textOf(text.string()), drawing);

    text.engine().layout(400);
    text.engine().wordBoundaryBreaks();
    const std::optional<TextBitmap> after = renderText(text, drawing);
    ASSERT_TRUE(fresh && after);
    EXPECT_TRUE(fresh->bytes == after->bytes);
}

} // namespace
} // namespace tolvo
