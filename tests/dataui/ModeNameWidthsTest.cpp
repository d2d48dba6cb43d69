#include "dataui/ModeBadge.h"
#include "dataui/ModeNameWidths.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

using namespace tolvo;

namespace tolvo {

void PrintTo(const ArtboardTitleBarWidths& widths, std::ostream* out)
{
    *out << "{ title " << widths.title << ", badge " << widths.badge << " }";
}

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

TEST(ArtboardTitleBarWidths, TheTitleTakesWhatTheBadgeLeavesAndTheBadgeGoesFirst)
{
    struct Case {
        const char* name;
        int artboard;
        ArtboardPartWidths title, badge;
        ArtboardTitleBarWidths expected;
    };
    const Case cases[] = {
        { "both whole", 300, { 100, 20 }, { 30, 20 }, { 100, 30 } },
        { "a long title is cut before the badge", 300, { 400, 20 }, { 30, 20 }, { 262, 30 } },
        { "a title as wide as the artboard", 300, { 300, 20 }, { 30, 20 }, { 262, 30 } },
        { "a long name on both: the badge keeps its share", 300, { 400, 20 }, { 1500, 20 }, { 172, 120 } },
        { "a long mode name takes what a short title leaves", 300, { 60, 20 }, { 1500, 20 }, { 60, 232 } },
        { "the badge is cut below its share to keep a character of the title", 70, { 400, 40 }, { 1500, 20 }, { 40, 22 } },
        { "both at their least", 48, { 400, 20 }, { 30, 20 }, { 20, 20 } },
        { "a point less: the badge goes", 47, { 400, 20 }, { 30, 20 }, { 47, 0 } },
        { "a title shorter than its least", 40, { 12, 20 }, { 30, 20 }, { 12, 20 } },
        { "the badge gone, the title cut", 30, { 400, 20 }, { 1500, 20 }, { 30, 0 } },
        { "no width at all", 0, { 400, 20 }, { 30, 20 }, { 0, 0 } },
        { "a negative width reads as none", -5, { 400, 20 }, { 30, 20 }, { 0, 0 } },
    };
    for (const Case& c : cases) {
        const ArtboardTitleBarWidths widths = artboardTitleBarWidths(c.artboard, c.title, c.badge);
        EXPECT_EQ(widths.title, c.expected.title) << c.name;
        EXPECT_EQ(widths.badge, c.expected.badge) << c.name;
    }
}

TEST(ArtboardTitleBarWidths, TogetherNeverWiderThanTheArtboardAndTheBadgeNeverBelowItsLeast)
{
    const ArtboardPartWidths titles[] = { { 12, 12 }, { 60, 20 }, { 300, 22 }, { 2400, 22 } };
    const ArtboardPartWidths badges[] = { { 24, 20 }, { 120, 20 }, { 1500, 20 } };
    for (const ArtboardPartWidths title : titles) {
        for (const ArtboardPartWidths badge : badges) {
            for (int artboard = 0; artboard <= 2000; ++artboard) {
                const ArtboardTitleBarWidths widths = artboardTitleBarWidths(artboard, title, badge);
                const std::string label = std::to_string(artboard) + " wide, title " + std::to_string(title.ideal) + ", badge " + std::to_string(badge.ideal);
                ASSERT_LE(widths.title, title.ideal) << label;
                ASSERT_LE(widths.badge, badge.ideal) << label;
                if (widths.badge == 0) {
                    ASSERT_EQ(widths.title, std::min(title.ideal, artboard)) << label;
                    ASSERT_LT(artboard, std::min(title.least, title.ideal) + modeBadgeTitleGap + badge.least) << label;
                    continue;
                }
                ASSERT_GE(widths.badge, badge.least) << label;
                ASSERT_GE(widths.title, std::min(title.least, title.ideal)) << label;
                ASSERT_LE(widths.title + modeBadgeTitleGap + widths.badge, artboard) << label;
            }
        }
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

// However narrow its place, a badge shows at least the name's first letter or nothing: cut to a
// lone "…" it would say nothing (an artboard at a few percent of zoom).
TEST(ModeBadgeWidths, ABadgeShowsALetterOfTheNameOrHides)
{
    ModeBadge badge;
    for (const QString& name : { QStringLiteral("DE"), QStringLiteral("GermanAustriaSpringCampaignFinalVersion2026") }) {
        badge.setName(name);
        const ArtboardPartWidths widths { badge.sizeHint().width(), badge.minimumSizeHint().width() };
        for (int artboard = 0; artboard <= 200; ++artboard) {
            const int width = artboardTitleBarWidths(artboard, { 60, 20 }, widths).badge;
            if (width == 0)
                continue;
            badge.resize(width, badge.sizeHint().height());
            const QString shown = badge.shownName();
            ASSERT_TRUE(!shown.isEmpty() && shown.front() == name.front()) << artboard << " " << shown.toStdString();
        }
    }
    // In the banner, a badge squeezed below its least goes.
    const ModeBannerWidths least { 20, 96, 40 };
    EXPECT_EQ(modeBannerWidths(55, { 1500, 360, 90 }, least), (ModeBannerWidths { 0, 0, 40 }));
}
