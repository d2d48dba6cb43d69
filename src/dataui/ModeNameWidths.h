#pragma once

namespace tolvo {

// How wide the mode's badge above an artboard is drawn. The scene's title starts at the
// artboard's leading edge and the badge ends at its trailing edge: the badge may take what the
// title leaves free, a gap kept between them, and however long the title, at least
// `modeBadgeTitleBarShare` of the artboard's width. It is never narrower than `least` (room for
// a first letter and "…") nor wider than `ideal` (the whole name).
inline constexpr double modeBadgeTitleBarShare = 0.4;
inline constexpr int modeBadgeTitleGap = 8;
int artboardModeBadgeWidth(int ideal, int least, int artboardWidth, int titleWidth);

// The width a part of the bar above an artboard needs for its whole text, and the least with
// which it still says something ("…" on the badge, a first character and "…" in the title).
struct ArtboardPartWidths {
    int ideal = 0;
    int least = 0;
};

// The widths of the scene's title and the mode's badge above an artboard, side by side.
struct ArtboardTitleBarWidths {
    int title = 0;
    int badge = 0; // 0: the badge hides for want of room

    friend bool operator==(const ArtboardTitleBarWidths&, const ArtboardTitleBarWidths&) = default;
};

// Shares the artboard's width between the title and the badge, a gap between them: the badge as
// `artboardModeBadgeWidth` says while the title keeps its least beside it, else cut further; the
// title takes what the badge leaves. Where not even both leasts fit, the badge hides and the
// title has the whole width. Together they are never wider than the artboard.
ArtboardTitleBarWidths artboardTitleBarWidths(int artboardWidth, ArtboardPartWidths title, ArtboardPartWidths badge);

// The widths of the banner's three parts on one line.
struct ModeBannerWidths {
    int badge = 0;
    int text = 0;
    int button = 0;

    int sum() const { return badge + text + button; }
    friend bool operator==(const ModeBannerWidths&, const ModeBannerWidths&) = default;
};

// The most the banner's badge and button take of a long mode name before it is cut.
inline constexpr int modeBannerBadgeMostWidth = 200;
inline constexpr int modeBannerButtonMostWidth = 240;

// Fits the banner's parts into `room`: each at its `ideal` width (the badge and button capped as
// above) while they fit; else the message gives way first, down to `least.text`, then the badge
// down to `least.badge`; then the message goes entirely (cut shorter it would say nothing) and
// the badge takes back the room it leaves; then the button gives way down to `least.button`, and
// in a room narrower still the badge goes (cut below its least it would show no letter of the
// name) and the button shrinks to nothing. The sum never exceeds `room`.
ModeBannerWidths modeBannerWidths(int room, const ModeBannerWidths& ideal, const ModeBannerWidths& least);

} // namespace tolvo
