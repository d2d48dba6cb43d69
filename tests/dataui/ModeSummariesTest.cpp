/*
 * Checks the figures and the wording that describe the state of each mode. The wording functions
 * are called with plain values, while the counts are read from the fixture document after texts,
 * modes and customized layers have been changed. The two meet where a row's health from
 * modeRowStates() is passed to modeHealthSummary().
 */
#include "ModesFixture.h"
#include "dataui/ModeInspectorView.h"
#include "dataui/ModeSummaries.h"

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

class ModeSummariesTest : public testing::Test, public ModesFixture {
protected:
    // Makes the headline too long for its box in the mode shown now (customizing it first in
    // another mode).
    void overflowHeadline()
    {
        // The content is copied, changed and set back whole, so everything in it but the text
        // stays as it was.
        TextLayer& layer = headline();
        TextContent content = layer.content.get();
        content.text = std::string(40, 'W') + "\n" + std::string(400, 'M');
        layer.content.set(content);
    }
};

} // namespace

TEST(ModeHealthSummary, JoinsWhatIsWrongOverflowFirst)
{
    struct Case {
        std::int64_t overflowing;
        std::int64_t untranslated;
        std::optional<std::string> expected;
    };
    // A count of zero drops its part and the separator with it, and only 1 takes "doesn’t".
    // Negative counts read as zero, so -1 and -2 give no summary at all, not an empty string.
    // Thousands get a comma, as in 1,200.
    const Case cases[] = {
        { 0, 0, std::nullopt },
        { 3, 0, "3 don’t fit" },
        { 2, 0, "2 don’t fit" },
        { 1, 0, "1 doesn’t fit" },
        { 0, 4, "4 to translate" },
        { 1, 1, "1 doesn’t fit · 1 to translate" },
        { 2, 2, "2 don’t fit · 2 to translate" },
        { 12, 1200, "12 don’t fit · 1,200 to translate" },
        { -1, -2, std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(modeHealthSummary(c.overflowing, c.untranslated), c.expected) << c.overflowing << " " << c.untranslated;
    EXPECT_EQ(modeHealthSummary(ModeHealth { 2, 5 }), "2 don’t fit · 5 to translate");
}

TEST_F(ModeSummariesTest, OneModeCountsOnlyItsOverflowingTexts)
{
    // With DE gone, EN is both the default and the active mode, so its single row carries both
    // flags.
    document->removeMode(de);
    addTexts();
    ASSERT_EQ(document->modes->modes.get().size(), 1u);
    overflowHeadline();
    const std::vector<ModeRowState> rows = modeRowStates(*document);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].isDefault);
    EXPECT_TRUE(rows[0].isActive);
    EXPECT_FALSE(rows[0].hasForks);
    // The default mode has nothing to translate, whatever its cells hold.
    EXPECT_EQ(rows[0].health, (ModeHealth { 1, 0 }));
    EXPECT_EQ(modeHealthSummary(rows[0].health), "1 doesn’t fit");
    EXPECT_EQ(modeInspectorCounts(*document), (ModeInspectorCounts { 1, 0, 0 }));
}

TEST_F(ModeSummariesTest, SeveralModesEachCountTheirOwnProblemsAndCustomizedLayers)
{
    addTexts();
    // FR has no source mode, so its cells start empty and both texts count as untranslated,
    // against one for DE. Adding it this way leaves DE active.
    const UUID fr = document->addMode("FR", std::nullopt, UUID()).id;
    // DE: "Only English" lacks its translation; the headline is customized and too long there.
    scene().forkLayer(headlineID, de);
    // DE is active and already has its own headline, so the long text stays there and EN and FR
    // count no overflow.
    overflowHeadline();
    std::vector<ModeRowState> rows = modeRowStates(*document);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].mode.name, "EN");
    EXPECT_TRUE(rows[0].isDefault);
    EXPECT_FALSE(rows[0].isActive);
    EXPECT_EQ(rows[0].health, (ModeHealth { 0, 0 }));
    EXPECT_FALSE(rows[0].hasForks);
    EXPECT_TRUE(rows[1].isActive);
    EXPECT_EQ(rows[1].health, (ModeHealth { 1, 1 }));
    EXPECT_TRUE(rows[1].hasForks);
    EXPECT_EQ(modeHealthSummary(rows[1].health), "1 doesn’t fit · 1 to translate");
    EXPECT_EQ(rows[2].health, (ModeHealth { 0, 2 }));
    EXPECT_FALSE(rows[2].hasForks);
    EXPECT_EQ(modeHealthSummary(rows[2].health), "2 to translate");

    EXPECT_TRUE(modeHasForks(*document, de));
    EXPECT_FALSE(modeHasForks(*document, fr));
    EXPECT_EQ(customizedLayerCount(*document, de), 1);
    scene().forkLayer(deviceID, de);
    EXPECT_EQ(customizedLayerCount(*document, de), 2);
    // In order: overflowing, to translate, customized. They belong to the active mode, DE, and are
    // not sums: over all modes 1 + 2 = 3 texts lack a translation, but the middle figure is 1.
    EXPECT_EQ(modeInspectorCounts(*document), (ModeInspectorCounts { 1, 1, 2 }));
    EXPECT_TRUE(document->hasOverflowingText());
}

TEST(ModeTexts, TooltipAndNoteNameTheModes)
{
    EXPECT_EQ(modeSwitcherTooltip("EN", true), "Showing EN, the default mode. Click to switch or add modes.");
    EXPECT_EQ(modeSwitcherTooltip("DE", false), "Showing DE. Click to switch or add modes.");
    // The first name is the mode whose layout is followed, the second the one that an edit
    // customizes.
    EXPECT_EQ(modeFollowsNote("EN", "DE"), "Follows the EN layout. Editing a layer here customizes it for DE only.");
}
