#include "dataui/ModeNameWidths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

using namespace tolvo;

namespace tolvo {

void PrintTo(const ModeBannerWidths& widths, std::ostream* out)
{
    *out << "{ badge " << widths.badge << ", text " << widths.text << ", button " << widths.button << " }";
}

} // namespace tolvo

TEST(ArtboardModeBadgeWidth, TheBadgeTakesWhatTheTitleLeavesAndAtLeastItsShareOfTheBar)
{
    struct Case {
        int ideal, least, artboard, title, expected;
    };
    const Case cases[] = {
        { 30, 20, 300, 60, 30 }, // a short name keeps its width
        { 1500, 20, 300, 60, 232 }, // a long name takes what a short title leaves, less the gap
        { 1500, 20, 300, 400, 120 }, // a title wider than the artboard leaves the badge its 40 %
        { 1500, 20, 300, 200, 120 }, // the share, when the title leaves less
        { 100, 20, 300, 250, 100 }, // within the share a name stays whole beside a long title
        { 1500, 20, 30, 60, 20 }, // a tiny artboard: the "…" alone
        { 16, 20, 30, 60, 20 }, // never narrower than the least
    };
    for (const Case& c : cases) {
        EXPECT_EQ(artboardModeBadgeWidth(c.ideal, c.least, c.artboard, c.title), c.expected)
            << c.ideal << " wide, artboard " << c.artboard << ", title " << c.title;
    }
}

TEST(ModeBannerWidths, TheMessageGivesWayFirstThenTheBadgeAndTheButtonLast)
{
    // A 300-character mode name, the message and "Back to EN".
    const ModeBannerWidths ideal { 1500, 360, 90 };
    const ModeBannerWidths least { 20, 96, 40 };
    struct Case {
        int room;
        ModeBannerWidths expected;
    };
    const Case cases[] = {
        { 2000, { 200, 360, 90 } }, // the badge at its most, the rest whole
        { 600, { 200, 310, 90 } }, // the message is cut
        { 400, { 200, 110, 90 } },
        { 300, { 114, 96, 90 } }, // the message at its least, the badge cut further
        { 205, { 115, 0, 90 } }, // no room for the message: it goes, the badge takes back its room
        { 150, { 60, 0, 90 } },
        { 60, { 20, 0, 40 } }, // the button is cut last
        { 30, { 0, 0, 30 } },
        { 0, { 0, 0, 0 } },
        { -20, { 0, 0, 0 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(modeBannerWidths(c.room, ideal, least), c.expected) << "room " << c.room;

    // Short names are never cut while they fit; a long default name's button is capped.
    EXPECT_EQ(modeBannerWidths(500, { 30, 360, 90 }, least), (ModeBannerWidths { 30, 360, 90 }));
    EXPECT_EQ(modeBannerWidths(2000, { 30, 1800, 1500 }, least), (ModeBannerWidths { 30, 1730, 240 }));
}

TEST(ModeBannerWidths, ThePartsNeverOutgrowTheRoomAndTheButtonStaysWholeWhileTheMessageShows)
{
    const ModeBannerWidths least { 20, 96, 40 };
    for (const ModeBannerWidths ideal : { ModeBannerWidths { 1500, 1800, 1500 }, ModeBannerWidths { 30, 360, 90 }, ModeBannerWidths { 20, 50, 40 } }) {
        int lastButton = 0;
        for (int room = 0; room <= 2500; ++room) {
            const ModeBannerWidths widths = modeBannerWidths(room, ideal, least);
            ASSERT_LE(widths.sum(), room) << "room " << room;
            ASSERT_GE(widths.button, lastButton) << "room " << room;
            ASSERT_TRUE(widths.text == 0 || widths.text >= std::min(least.text, ideal.text)) << "room " << room;
            if (widths.text > 0) {
                ASSERT_EQ(widths.button, std::min(ideal.button, modeBannerButtonMostWidth)) << "room " << room;
            }
            lastButton = widths.button;
        }
    }
}
