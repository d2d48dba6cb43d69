/*
 * Feeds the same three counts to the functions that write numbers into titles, menus and
 * summaries, and compares each text in full. The count 1 covers the singular forms, while 1,002
 * and 1,204 need a thousands separator. The merge plan is asked twice, as its two summaries differ
 * in the grouping alone.
 */
#include "data/CollectionMerge.h"
#include "dataui/CollectionTableText.h"
#include "dataui/ModeSummaries.h"
#include "dataui/RowSection.h"
#include "export/ui/ExportPickerSheet.h"

#include <gtest/gtest.h>

using namespace tolvo;

// Every count the window writes into a sentence or a header is grouped as the row-number column
// groups it; the merge summary the assistant reads keeps plain digits.
TEST(ShownCountTexts, CountsInSentencesAndHeadersAreGroupedAsTheRowNumbers)
{
    struct Case {
        std::int64_t count;
        std::string rowNumber, summary, menu, health, rowTitle, files, shownMerge, plainMerge;
    };
    const Case cases[] = {
        { 1, "1", "1 row · 1 field", "Delete Row", "1 doesn’t fit · 1 to translate", "Row 1", "1 PNG file in 1 folder",
            "1 layer and 1 scene linked to it move over.", "1 layer and 1 scene linked to it move over." },
        { 1002, "1,002", "1,002 rows · 1,002 fields", "Delete 1,002 Rows", "1,002 don’t fit · 1,002 to translate", "Row 1,002",
            "1,002 PNG files in 1,002 folders", "1,002 layers and 1,002 scenes linked to it move over.",
            "1002 layers and 1002 scenes linked to it move over." },
        { 1204, "1,204", "1,204 rows · 1,204 fields · 1,204 modes", "Delete 1,204 Rows", "1,204 don’t fit · 1,204 to translate",
            "Row 1,204 · DE", "1,204 PNG files in 1,204 folders", "1,204 layers and 1,204 scenes linked to it move over.",
            "1204 layers and 1204 scenes linked to it move over." },
    };
    for (const Case& c : cases) {
        const auto n = std::size_t(c.count);
        // Just the 1,204 case has more than one mode, so it alone expects the modes in the summary
        // and "· DE" in the row title.
        const std::size_t modes = c.count == 1204 ? n : 1;
        EXPECT_EQ(collectionRowNumber(n), c.rowNumber);
        EXPECT_EQ(collectionSummary(n, n, modes), c.summary);
        // The delete entry is the last of the row menu.
        EXPECT_EQ(collectionRowMenu(n).back().title, c.menu);
        EXPECT_EQ(modeHealthSummary(c.count, c.count), c.health);
        EXPECT_EQ(rowSectionTitle(c.count, modes, "DE"), c.rowTitle);
        EXPECT_EQ(ExportPickerSheet::fileSummary(1, true, int(c.count)), c.files);

        CollectionMerge plan;
        plan.modeNames = { "DE" };
        // Equal and small row counts keep the first sentence the same, so the layer and scene
        // counts are the only numbers that vary.
        plan.sourceRowCount = plan.targetRowCount = 3;
        plan.layerCount = plan.sceneCount = c.count;
        EXPECT_EQ(plan.shownSummary(), "Adds “DE” as a mode, matching rows by position. " + c.shownMerge);
        EXPECT_EQ(plan.summary(), "Adds “DE” as a mode, matching rows by position. " + c.plainMerge);
    }
}
