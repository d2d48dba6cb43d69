#include "dataui/ModeNameWidths.h"

#include <algorithm>
#include <cmath>

namespace tolvo {

int artboardModeBadgeWidth(int ideal, int least, int artboardWidth, int titleWidth)
{
    const int share = int(std::floor(modeBadgeTitleBarShare * artboardWidth));
    const int leftByTitle = artboardWidth - titleWidth - modeBadgeTitleGap;
    return std::max(least, std::min(ideal, std::max(share, leftByTitle)));
}

ArtboardTitleBarWidths artboardTitleBarWidths(int artboardWidth, ArtboardPartWidths title, ArtboardPartWidths badge)
{
    artboardWidth = std::max(0, artboardWidth);
    const int titleLeast = std::min(title.least, title.ideal);
    const int badgeWidth = std::min(artboardModeBadgeWidth(badge.ideal, badge.least, artboardWidth, title.ideal),
        artboardWidth - modeBadgeTitleGap - titleLeast);
    if (badgeWidth < std::min(badge.least, badge.ideal) || badgeWidth <= 0)
        return { std::min(title.ideal, artboardWidth), 0 };
    return { std::min(title.ideal, artboardWidth - modeBadgeTitleGap - badgeWidth), badgeWidth };
}

ModeBannerWidths modeBannerWidths(int room, const ModeBannerWidths& ideal, const ModeBannerWidths& least)
{
    const int badgeMost = std::min(ideal.badge, modeBannerBadgeMostWidth);
    ModeBannerWidths widths { badgeMost, ideal.text, std::min(ideal.button, modeBannerButtonMostWidth) };
    room = std::max(0, room);
    // Takes from one part, down to `floor` at most, what the parts are over the room.
    const auto giveWay = [&](int& part, int floor) {
        const int over = widths.sum() - room;
        if (over > 0)
            part = std::max(std::min(part, floor), part - over);
    };
    giveWay(widths.text, least.text);
    giveWay(widths.badge, least.badge);
    if (widths.sum() > room) {
        // The message goes, and the badge takes back what it leaves.
        widths.text = 0;
        widths.badge = std::max(widths.badge, std::min(badgeMost, room - widths.button));
    }
    giveWay(widths.button, least.button);
    giveWay(widths.badge, 0);
    // Cut below its least the badge would show no letter of the name: it goes.
    if (widths.badge < std::min(least.badge, badgeMost))
        widths.badge = 0;
    giveWay(widths.button, 0);
    return widths;
}

} // namespace tolvo
