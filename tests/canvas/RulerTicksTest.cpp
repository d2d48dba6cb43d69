/*
 * Checks the ruler arithmetic: the tick spacing chosen for a zoom, the walk that places ticks
 * along a ruler, and the text of a tick's number. rulerSteps gives the major and minor distance in
 * scene units, and rulerTicks returns ticks with a position in ruler points and a value counted
 * from the origin. The tests call these functions directly with plain numbers, so they need no
 * window and share no state.
 */
#include "canvas/RulerTicks.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tolvo;

TEST(RulerTicks, StepsKeepMajorTicksAtLeast64PointsApart)
{
    struct Case {
        double zoom;
        double major;
        double minor;
    };
    // The major step times the zoom must reach 64: at zoom 0.25, 200 would give 50 points, so 500
    // is taken and gives 125. Zoom 64 with step 1 lands exactly on 64, which still counts. The
    // minor step is a fifth of the major one.
    for (const Case& c : { Case { 0.25, 500, 100 }, Case { 1, 100, 20 }, Case { 2, 50, 10 }, Case { 0.03, 5000, 1000 },
                           Case { 0.5, 200, 40 }, Case { 64, 1, 0.2 }, Case { 100, 1, 0.2 } }) {
        SCOPED_TRACE(c.zoom);
        const RulerSteps steps = rulerSteps(c.zoom);
        EXPECT_DOUBLE_EQ(steps.major, c.major);
        EXPECT_DOUBLE_EQ(steps.minor, c.minor);
    }
}

TEST(RulerTicks, MajorTicksEveryHundredPointsWithFourMinorBetween)
{
    // Zoom 1 and 0.5 both give majors 100 points apart.
    for (double zoom : { 1.0, 0.5 }) {
        SCOPED_TRACE(zoom);
        const auto ticks = rulerTicks(0, zoom, 0, 400);
        ASSERT_FALSE(ticks.empty());
        EXPECT_DOUBLE_EQ(ticks.front().position, 20);
        EXPECT_FALSE(ticks.front().isMajor);
        std::vector<double> majors;
        for (const RulerTick& tick : ticks) {
            if (tick.isMajor)
                majors.push_back(tick.position);
        }
        EXPECT_EQ(majors, (std::vector<double> { 100, 200, 300, 400 }));
        EXPECT_EQ(ticks.size(), 20u); // 20, 40, … 400
        // Index 3 is the fourth tick, at 80 points; at zoom 0.5 that stands for the value 160.
        EXPECT_DOUBLE_EQ(ticks[3].value, 80 / zoom);
    }
}

TEST(RulerTicks, CornerStaysFreeAndTheWalkStopsAtTheFarEdge)
{
    // Panned so that ticks would fall at 5 and 15 points: they are left out.
    const auto ticks = rulerTicks(0, 1, 5, 173);
    ASSERT_FALSE(ticks.empty());
    // Minor ticks are 20 apart and shifted by the offset 5, so the walk gives 25, 45 and so on to
    // 165; the next, 185, is past 173.
    EXPECT_DOUBLE_EQ(ticks.front().position, 25);
    EXPECT_DOUBLE_EQ(ticks.back().position, 165);
    for (const RulerTick& tick : ticks) {
        EXPECT_GE(tick.position, 20);
        EXPECT_LE(tick.position, 173);
    }
}

TEST(RulerTicks, ValuesLeftOfTheOriginAreNegative)
{
    // A selected scene at x = 500: its left edge is zero.
    const auto ticks = rulerTicks(500, 1, 0, 600);
    ASSERT_FALSE(ticks.empty());
    EXPECT_DOUBLE_EQ(ticks.front().value, -480);
    bool sawZero = false;
    for (const RulerTick& tick : ticks) {
        EXPECT_DOUBLE_EQ(tick.position, 500 + tick.value);
        if (tick.value == 0) {
            sawZero = true;
            EXPECT_TRUE(tick.isMajor);
        }
    }
    EXPECT_TRUE(sawZero);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(formatRulerNumber(-400, english), "-400");
    EXPECT_EQ(formatRulerNumber(12000, english), "12000");
    // A value that rounds to zero carries no minus sign, and halves round away from zero. No
    // locale adds a thousands separator.
    EXPECT_EQ(formatRulerNumber(-0.4, english), "0");
    EXPECT_EQ(formatRulerNumber(2.5, english), "3");
    EXPECT_EQ(formatRulerNumber(-2.5, english), "-3");
    EXPECT_EQ(formatRulerNumber(12000, QLocale(QLocale::German, QLocale::Germany)), "12000");
}

TEST(RulerTicks, FarOutCoordinatesEndWithABoundedCount)
{
    // Where v + m == v a walk by addition never reaches the edge; the count is fixed up front.
    for (const auto& [origin, offset] : { std::pair { 1e20, 0.0 }, std::pair { 0.0, 1e20 }, std::pair { -1e20, -2.5e19 },
                                          std::pair { 1e300, -1e300 } }) {
        const auto ticks = rulerTicks(origin, 0.25, offset, 1440);
        // The bound follows from the narrowest minor spacing, 64 / 5 = 12.8 points: 1440 / 12.8 is
        // 112.5, plus 2 for the ends.
        EXPECT_LE(ticks.size(), 1440 / 12.8 + 2);
    }
    // Unusable input gives an empty list: a NaN zoom, an infinite origin, a zoom near zero, and a
    // ruler of 10 points that ends before the first allowed tick at 20.
    EXPECT_TRUE(rulerTicks(0, std::nan(""), 0, 1440).empty());
    EXPECT_TRUE(rulerTicks(std::numeric_limits<double>::infinity(), 1, 0, 1440).empty());
    EXPECT_TRUE(rulerTicks(0, 1e-320, 0, 1440).empty());
    EXPECT_TRUE(rulerTicks(0, 1, 0, 10).empty());
}
