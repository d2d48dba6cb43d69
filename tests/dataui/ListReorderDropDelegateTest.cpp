#include "dataui/ListReorderDropDelegate.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tolvo;

TEST(ListReorderDropDelegate, TheUpperHalfIsTheRowsGapAndFromTheMiddleDownTheNext)
{
    std::optional<std::int64_t> slot;
    struct Case {
        std::int64_t index;
        double y;
        std::int64_t slot;
    };
    const Case cases[] = { { 0, 0, 0 }, { 0, 12.99, 0 }, { 0, 13, 1 }, { 0, 25.9, 1 }, { 2, 13, 3 }, { 2, 5, 2 } };
    for (const Case& c : cases) {
        ListReorderDropDelegate delegate { c.index, 26, true, slot, {} };
        EXPECT_EQ(delegate.slotAt(c.y), c.slot) << c.index << " at " << c.y;
        delegate.entered(c.y);
        EXPECT_EQ(slot, c.slot);
    }
}

TEST(ListReorderDropDelegate, LeavingARowClearsOnlyTheGapsThatAreItsOwn)
{
    std::optional<std::int64_t> slot;
    ListReorderDropDelegate first { 0, 26, true, slot, {} };
    ListReorderDropDelegate second { 1, 26, true, slot, {} };
    // Moving down from the first row's lower half into the second row's lower half: the second
    // sets its gap before the first hears that the pointer left.
    first.updated(20);
    EXPECT_EQ(slot, 1);
    second.entered(20);
    first.exited();
    EXPECT_EQ(slot, 2);
    // Gap 1 lies between both rows, so either may clear it.
    second.updated(2);
    EXPECT_EQ(slot, 1);
    first.exited();
    EXPECT_FALSE(slot);
    second.entered(20);
    second.exited();
    EXPECT_FALSE(slot);
}

TEST(ListReorderDropDelegate, OnlyAnActiveDelegateTakesTheDropAndTheGapGoesEitherWay)
{
    for (bool active : { false, true }) {
        std::optional<std::int64_t> slot = 3;
        std::vector<std::int64_t> performed;
        ListReorderDropDelegate delegate { 2, 26, active, slot, [&](std::int64_t s) { performed.push_back(s); } };
        EXPECT_EQ(delegate.validate(), active);
        EXPECT_EQ(delegate.performDrop(13), active);
        EXPECT_FALSE(slot);
        EXPECT_EQ(performed, active ? std::vector<std::int64_t> { 3 } : std::vector<std::int64_t> {});
    }
}
