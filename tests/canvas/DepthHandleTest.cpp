/*
 * Checks how the depth handle maps depth to track position, how drags and key steps change it, and
 * how depths and angles are written as text.
 */
#include "canvas/DepthHandle.h"
#include "canvas/RotationGizmo.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace tolvo;

TEST(DepthHandle, KnobAndZeroMarkOnASeventyTwoPointTrack)
{
    EXPECT_DOUBLE_EQ(DepthHandle::knobTop(5, 72), 0);
    EXPECT_DOUBLE_EQ(DepthHandle::knobTop(-3, 72), 54);
    // Depth runs from 5 at the top to -3 over 54 points of travel, so 0 sits at 5 / 8 × 54 =
    // 33.75.
    EXPECT_DOUBLE_EQ(DepthHandle::knobTop(0, 72), 33.75);
    EXPECT_DOUBLE_EQ(DepthHandle::zeroMarkTop(72), 42);
}

TEST(DepthHandle, DragsAndStepsStayWithinTheRange)
{
    EXPECT_FLOAT_EQ(DepthHandle::draggedDepth(0, -100), 3.0f);
    // Each point upwards adds 0.03: 200 points would give 6, which is cut to 5.
    EXPECT_FLOAT_EQ(DepthHandle::draggedDepth(0, -200), 5);
    EXPECT_FLOAT_EQ(DepthHandle::draggedDepth(0, 100), -3);
    EXPECT_FLOAT_EQ(DepthHandle::draggedDepth(0, 200), -3);
    EXPECT_FLOAT_EQ(DepthHandle::adjustedDepth(4.95f, 1), 5);
    EXPECT_FLOAT_EQ(DepthHandle::adjustedDepth(-2.95f, -1), -3);
    EXPECT_FLOAT_EQ(DepthHandle::adjustedDepth(1, 1), 1.1f);
    EXPECT_EQ(DepthHandle::depthText(1.5f), QStringLiteral("1.50"));
    EXPECT_EQ(DepthHandle::depthText(-0.001f), QStringLiteral("0.00"));
}

TEST(DepthHandle, NumbersFollowTheUsersLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(DepthHandle::depthText(1.5f), QStringLiteral("1,50"));
    // Whole numbers never group their digits.
    EXPECT_EQ(RotationGizmo::angleText(-1234.4f), QStringLiteral("-1234°"));
    // The default locale is process-wide, so it is put back for later tests.
    QLocale::setDefault(before);
}
