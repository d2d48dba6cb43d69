/*
 * Checks two pieces of inspector logic without showing any widget: the warning for text that
 * overflows its box, and the lists behind the font family picker. The warning is computed either
 * from a given line count and measured height or by measuring the content itself. Recent families
 * are stored as one text with a name per line; a pick produces the new text, and parsing turns it
 * back into a list filtered by what is installed.
 */
#include "inspector/FontFamilyList.h"
#include "inspector/TextFitWarning.h"
#include "model/TextContent.h"

#include <gtest/gtest.h>

using namespace tolvo;

namespace {

// These are compared character for character, including the curly apostrophes.
const char* const boxHeadline = "The text doesn’t fit its box and is cut off.";
const char* const rowsHeadline = "Some linked rows don’t fit this box.";
const char* const frameHint = "Make the box bigger in Frame, or the text smaller.";
const char* const paragraphHint = "Shorten the text, make it smaller, or raise the line limit in Paragraph.";

// Sets just the height and the line limit. The text can stay at its default because the line count
// and measured height are passed in separately.
TextContent fitBox(float height, std::optional<std::int64_t> maxLines)
{
    TextContent content;
    content.height = height;
    content.maxLines = maxLines;
    return content;
}

} // namespace

TEST(TextFitWarning, FollowsTheMeasurementTheLimitAndTheLinkedCells)
{
    // The box is 200 high in each case. A measured height of 201 passes and 202 warns, so an
    // excess of one pixel is tolerated.
    struct Case {
        const char* name;
        std::int64_t lines;
        double measured;
        // Without a limit the hint points to Frame; with one it points to Paragraph, even when it
        // is the box that overflows. A limit of 0 counts as 1, and so does a line count of 0, so
        // an empty text fits a limit of 0.
        std::optional<std::int64_t> maxLines;
        // Cells alone raise the warning about linked rows, while an overflowing box takes the
        // headline and still lists them. Each name is cut after 40 characters, the row prefix
        // included, and gets an ellipsis.
        std::vector<std::string> cells;
        std::optional<TextFitWarning> expected;
    } cases[] = {
        { "fits", 2, 100, std::nullopt, {}, std::nullopt },
        { "one pixel over still fits", 2, 201, std::nullopt, {}, std::nullopt },
        { "two pixels over", 2, 202, std::nullopt, {}, TextFitWarning { boxHeadline, "", frameHint } },
        { "over the limit in a tall box", 3, 150, 2, {},
            TextFitWarning { "The text needs 3 lines but is limited to 2, so it’s cut off.", "", paragraphHint } },
        { "limit 0 counts as 1", 2, 100, 0, {},
            TextFitWarning { "The text needs 2 lines but is limited to 1, so it’s cut off.", "", paragraphHint } },
        { "an empty text is one line", 0, 100, 0, {}, std::nullopt },
        { "within the limit but over the box: the hint follows the limit", 2, 250, 3, {},
            TextFitWarning { boxHeadline, "", paragraphHint } },
        { "cells only", 1, 100, std::nullopt, { "Row 1 · EN", "Row 2 · DE" },
            TextFitWarning { rowsHeadline, "Too long: Row 1 · EN and Row 2 · DE", frameHint } },
        { "three cells and the box", 1, 300, std::nullopt, { "A", "B", "C" },
            TextFitWarning { boxHeadline, "Too long: A, B, and C", frameHint } },
        // A long mode name, said for each row, is cut in each: the warning stays a few lines long.
        { "long names", 1, 100, std::nullopt,
            { "Row 1 · GermanAustriaSpringCampaignFinalVersion2026ForTheAppStoreListingPageNoSpaces",
                "Row 2 · German Austria spring campaign final version 2026 for the store", "Row 3 · DE" },
            TextFitWarning { rowsHeadline,
                "Too long: Row 1 · GermanAustriaSpringCampaignFinal…, Row 2 · German Austria spring campaign f…, and Row 3 · DE",
                frameHint } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(textFitWarning(c.lines, c.measured, fitBox(200, c.maxLines), c.cells), c.expected);
    }
}

TEST(TextFitWarning, MeasuresTheContentsOwnText)
{
    TextContent content;
    content.text = "Plan trips in seconds";
    EXPECT_EQ(textFitWarning(content, {}), std::nullopt);
    // The same text that fitted at the default height must now be reported, so the result comes
    // from measuring it.
    content.height = 20;
    ASSERT_TRUE(textFitWarning(content, {}));
    EXPECT_EQ(textFitWarning(content, {})->headline, boxHeadline);
    content.text = "";
    content.height = 280;
    EXPECT_EQ(textFitWarning(content, {}), std::nullopt);
}

TEST(RecentFontFamilies, KeepInstalledNamesInOrderAndPutEachPickFirst)
{
    // Takes the place of the font lookup, so the result does not depend on the fonts of the
    // machine.
    const auto installed = [](const std::string& name) { return name != "Gone Sans"; };
    EXPECT_EQ(recentFontFamilies("", installed), std::vector<std::string> {});
    // Names with spaces stay whole; empty pieces and uninstalled families drop out.
    EXPECT_EQ(recentFontFamilies("Noto Serif\n\nGone Sans\n Inter \nDejaVu Sans Mono\n", installed),
        (std::vector<std::string> { "Noto Serif", " Inter ", "DejaVu Sans Mono" }));

    // Each pick goes through the stored text and back into a list, the same round trip as between
    // two openings of the picker. Six picks all stay, newest first.
    std::vector<std::string> recent;
    for (const char* pick : { "A", "B", "C", "D", "E", "F" })
        recent = recentFontFamilies(recentFontFamiliesAfterPick(pick, recent), installed);
    EXPECT_EQ(recent, (std::vector<std::string> { "F", "E", "D", "C", "B", "A" }));
    // The seventh pick pushes the oldest out; picking one again moves it up without a second entry.
    EXPECT_EQ(recentFontFamiliesAfterPick("Noto Sans", recent), "Noto Sans\nF\nE\nD\nC\nB");
    // The previous call did not change the list, so this starts from F to A again: C moves from
    // fourth place to the front and six names remain.
    EXPECT_EQ(recentFontFamiliesAfterPick("C", recent), "C\nF\nE\nD\nB\nA");
}

TEST(RecentFontFamilies, SearchTrimsTheQueryAndIgnoresCase)
{
    const std::vector<std::string> families { "DejaVu Sans", "Inter", "Noto Sans", "Noto Serif" };
    EXPECT_EQ(fontFamiliesMatching(families, ""), families);
    EXPECT_EQ(fontFamiliesMatching(families, "   "), families);
    // Spaces at the ends are dropped, but the one inside counts: \"noto s\" matches both Noto
    // families.
    EXPECT_EQ(fontFamiliesMatching(families, " noto s "), (std::vector<std::string> { "Noto Sans", "Noto Serif" }));
    // A match may start anywhere in the name, and the result keeps the order of the list.
    EXPECT_EQ(fontFamiliesMatching(families, "SANS"), (std::vector<std::string> { "DejaVu Sans", "Noto Sans" }));
    EXPECT_EQ(fontFamiliesMatching(families, "Zapfino"), std::vector<std::string> {});
}
