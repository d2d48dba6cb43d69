/*
 * Checks how a moving rectangle snaps to the edges and centres of other rectangles and to ruler
 * guides. snapFrame takes the targets, the guides, the moving rectangle and a threshold, and
 * returns the corrected origin with the lines to draw. It treats the two axes separately, and
 * nearestSnapOffset, tested last, makes the choice along one axis.
 */
#include "canvas/SnapFrame.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace tolvo;

namespace {

constexpr auto vertical = SnapGuide::Axis::vertical;
constexpr auto horizontal = SnapGuide::Axis::horizontal;

} // namespace

TEST(SnapFrame, NothingToSnapToKeepsTheOrigin)
{
    const SnapResult r = snapFrame({}, {}, Rect(12.5, 7, 100, 50), 8);
    EXPECT_TRUE(r.guides.empty());
    EXPECT_EQ(r.origin, (Point { 12.5, 7 }));
}

TEST(SnapFrame, EarlierCandidateWinsATie)
{
    // Left edge 3 from target A's right edge (100), centre 3 from target B's centre (306).
    const std::vector<Rect> targets { Rect(0, 1000, 100, 10), Rect(256, 2000, 100, 10) };
    // The left edge would move by 103 - 100 = 3 to the left and the centre by 306 - 303 = 3 to the
    // right. The left edge's match is kept, so x becomes 100 and not 106.
    const SnapResult r = snapFrame(targets, {}, Rect(103, 500, 400, 10), 8);
    ASSERT_EQ(r.guides.size(), 1u);
    EXPECT_EQ(r.guides[0], (SnapGuide { vertical, 100 }));
    EXPECT_EQ(r.origin.x, 100);
}

TEST(SnapFrame, ThresholdIsInclusive)
{
    const std::vector<Rect> targets { Rect(0, 1000, 100, 10) };
    // The width of 1000 keeps the centre at 608 and the right edge at 1108 far from the target, so
    // the left edge alone can snap.
    EXPECT_EQ(snapFrame(targets, {}, Rect(108, 0, 1000, 10), 8).origin.x, 100);
    EXPECT_EQ(snapFrame(targets, {}, Rect(108.01, 0, 1000, 10), 8).origin.x, 108.01);
}

TEST(SnapFrame, RectangleEdgeBeatsAGuideAtTheSameDistance)
{
    const std::vector<Rect> targets { Rect(0, 1000, 100, 10) };
    const std::vector<SceneGuide> guides { SceneGuide { UUID(), vertical, 110 } };
    // The left edge at 105 is 5 from both the rectangle's edge at 100 and the guide at 110.
    const SnapResult r = snapFrame(targets, guides, Rect(105, 0, 1000, 10), 8);
    ASSERT_EQ(r.guides.size(), 1u);
    EXPECT_EQ(r.guides[0].position, 100);

    // A nearer guide wins; guides of the other axis are ignored.
    const std::vector<SceneGuide> nearer { SceneGuide { UUID(), horizontal, 104 }, SceneGuide { UUID(), vertical, 104 } };
    EXPECT_EQ(snapFrame(targets, nearer, Rect(105, 0, 1000, 10), 8).guides, (std::vector<SnapGuide> { { vertical, 104 } }));
}

TEST(SnapFrame, BothAxesGiveTwoLinesVerticalFirst)
{
    // On x the centres already agree at 100, so a line is reported although nothing moves; on y
    // the top goes from 203 to 200.
    const SnapResult r = snapFrame({ Rect(0, 0, 200, 200) }, {}, Rect(95, 203, 10, 10), 8);
    EXPECT_EQ(r.guides, (std::vector<SnapGuide> { { vertical, 100 }, { horizontal, 200 } }));
    EXPECT_EQ(r.origin, (Point { 95, 200 }));
}

TEST(SnapFrame, HalfUnitThresholdReportsAnAlignment)
{
    const SnapResult r = snapFrame({ Rect(0, 0, 100, 100) }, {}, Rect(100.2, 500, 50, 50), 0.5);
    EXPECT_EQ(r.guides, (std::vector<SnapGuide> { { vertical, 100 } }));
}

TEST(SnapFrame, NearestOffsetIgnoresNaN)
{
    const double nan = std::nan("");
    EXPECT_EQ(nearestSnapOffset({ nan, nan, nan }, { 1, 2 }, 8), std::nullopt);
    // Comparisons with NaN are false, so such a candidate cannot be chosen nor block a later one:
    // 5 still finds 6, an offset of 1.
    EXPECT_EQ(nearestSnapOffset({ 0, 5, 10 }, { nan, 6 }, 8), (SnapOffset { 1, 6 }));
    // Strictly nearer replaces; equal keeps the first found.
    EXPECT_EQ(nearestSnapOffset({ 0, 5, 10 }, { 3, 7 }, 8), (SnapOffset { -2, 3 }));
    EXPECT_EQ(nearestSnapOffset({ 0, 5, 10 }, { 2, 4.5 }, 8), (SnapOffset { -0.5, 4.5 }));
}
