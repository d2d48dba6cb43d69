#include "platform/geometry/Geometry.h"

#include <gtest/gtest.h>

using tolvo::Rect;

TEST(Rect, NullIsTheIdentityOfUnionAndDiffersFromEmpty)
{
    const Rect a(10, 20, 30, 40);
    EXPECT_EQ(Rect::null().united(a), a);
    EXPECT_EQ(a.united(Rect::null()), a);
    EXPECT_TRUE(Rect::null().united(Rect::null()).isNull());

    const Rect empty(5, 5, 0, 0);
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.isNull());
    EXPECT_NE(empty, Rect::null());
    // An empty rectangle still has a place, so it stretches a union.
    EXPECT_EQ(empty.united(a), Rect::fromEdges(5, 5, 40, 60));
}

TEST(Rect, NegativeSizesReadStandardizedAndDisjointRectanglesHaveNoIntersection)
{
    const Rect flipped(40, 60, -30, -40);
    EXPECT_DOUBLE_EQ(flipped.minX(), 10);
    EXPECT_DOUBLE_EQ(flipped.maxY(), 60);
    EXPECT_DOUBLE_EQ(flipped.midX(), 25);
    EXPECT_TRUE(Rect(0, 0, 10, 10).intersected(Rect(20, 20, 5, 5)).isNull());
    EXPECT_EQ(Rect(0, 0, 10, 10).intersected(Rect(5, 5, 10, 10)), Rect(5, 5, 5, 5));
    EXPECT_EQ(Rect(0.5, 0.25, 1, 1).integral(), Rect(0, 0, 2, 2));
}
