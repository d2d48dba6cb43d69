/*
 * Drives DocumentModes through construction, restore, naming, selection, removal and reordering.
 * Each test builds its own object, acts on it and reads the results with peek(), so no state
 * passes from one test to another. Where notifications matter, a counter is made after the set-up
 * and its total keeps running, so each expected count depends on the steps before it.
 */
#include "data/DocumentModes.h"
#include "support/ChangeCounter.h"

#include <gtest/gtest.h>

using namespace tolvo;
using tolvo::test::ChangeCounter;

namespace {

std::vector<std::string> names(const DocumentModes& modes)
{
    std::vector<std::string> result;
    for (const DataMode& mode : modes.modes.peek())
        result.push_back(mode.name);
    return result;
}

ChangeCounter countChanges(const DocumentModes& modes)
{
    // Both values are read with get() inside the callback, so a change of the list or of the
    // active id is counted. The callback holds `modes` by reference, so the object must outlive
    // the counter.
    return ChangeCounter([&modes] { modes.modes.get(), modes.activeModeID.get(); });
}

} // namespace

TEST(DocumentModes, NewObjectHasOneActiveModeNamedAfterTheLanguage)
{
    DocumentModes modes;
    ASSERT_EQ(modes.modes.peek().size(), 1u);
    EXPECT_EQ(modes.modes.peek()[0].name, "EN");
    EXPECT_EQ(modes.activeModeID.peek(), modes.modes.peek()[0].id);
    EXPECT_TRUE(modes.isBaseModeActive());
}

TEST(DocumentModes, ConstructorMakesNamesUniqueAndFallsBackToTheFirstMode)
{
    const DataMode a { UUID(), "A" }, a2 { UUID(), "A 2" }, again { UUID(), "A" };
    // The second "A" cannot become "A 2", which is taken, so it gets "A 3" and keeps its id. The
    // fresh UUID matches no mode, which makes the first one active.
    DocumentModes modes({ a, a2, again }, UUID());
    EXPECT_EQ(names(modes), (std::vector<std::string> { "A", "A 2", "A 3" }));
    EXPECT_EQ(modes.modes.peek()[2].id, again.id);
    EXPECT_EQ(modes.activeModeID.peek(), a.id);

    DocumentModes withActive({ a, a2 }, a2.id);
    EXPECT_EQ(withActive.activeMode(), a2);
    EXPECT_FALSE(withActive.isBaseModeActive());
}

TEST(DocumentModes, RestoreKeepsStoredNamesAndNotifiesOnlyWhatDiffers)
{
    const DataMode en { UUID(), "EN" }, de { UUID(), "EN" };
    DocumentModes modes;
    // Unlike the constructor, restore leaves two equal names as they are.
    modes.restore({ en, de }, de.id);
    EXPECT_EQ(names(modes), (std::vector<std::string> { "EN", "EN" }));
    EXPECT_EQ(modes.activeModeID.peek(), de.id);

    ChangeCounter changes = countChanges(modes);
    modes.restore({ en, de }, de.id);
    EXPECT_EQ(changes.count(), 0);
    modes.restore({ en, de }, UUID()); // unknown active id: the first mode
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(modes.activeModeID.peek(), en.id);

    // An empty list is replaced by one new mode, so there is still a mode to be active.
    modes.restore({}, UUID());
    ASSERT_EQ(modes.modes.peek().size(), 1u);
    EXPECT_EQ(modes.modes.peek()[0].name, "Default");
    EXPECT_NE(modes.modes.peek()[0].id, en.id);
    EXPECT_TRUE(modes.isBaseModeActive());
}

TEST(DocumentModes, UniqueNamesAreCaseSensitiveAndRenameTrims)
{
    DocumentModes modes({ DataMode { UUID(), "Default" }, DataMode { UUID(), "English" } });
    const UUID first = modes.modes.peek()[0].id;
    // A blank name falls back to "Default", which is taken here, hence the 2. Other text keeps its
    // spaces, and an id passed along frees that mode's own name.
    EXPECT_EQ(modes.uniqueModeName("   "), "Default 2");
    EXPECT_EQ(modes.uniqueModeName(" French "), " French ");
    EXPECT_EQ(modes.uniqueModeName("Default", first), "Default");

    const UUID third = modes.addMode(" French ", UUID()).id;
    EXPECT_EQ(modes.mode(third)->name, " French ");
    modes.renameMode(third, " French ");
    EXPECT_EQ(modes.mode(third)->name, "French");

    modes.renameMode(first, "english");
    EXPECT_EQ(modes.mode(first)->name, "english");
    // Lookup by name ignores case, so "english" and "English" both match and the first in the list
    // is returned. Spaces are not ignored.
    EXPECT_EQ(modes.modeNamed("ENGLISH")->id, first);
    EXPECT_FALSE(modes.modeNamed(" english").has_value());
    modes.renameMode(first, "French");
    EXPECT_EQ(modes.mode(first)->name, "French 2");

    ChangeCounter changes = countChanges(modes);
    // Four renames that must not notify: the same name, the same after trimming, a blank one, and
    // an unknown id.
    modes.renameMode(first, "French 2");
    modes.renameMode(first, "  French 2\n");
    modes.renameMode(first, " \t ");
    modes.renameMode(UUID(), "Other");
    EXPECT_EQ(changes.count(), 0);
}

TEST(DocumentModes, SelectRemoveAndMove)
{
    DocumentModes modes({ DataMode { UUID(), "A" }, DataMode { UUID(), "B" }, DataMode { UUID(), "C" } });
    // A copy, so the ids stay at their old indexes while the modes are moved and removed.
    const auto list = modes.modes.peek();
    ChangeCounter changes = countChanges(modes);

    modes.selectMode(list[0].id);
    modes.selectMode(UUID());
    EXPECT_EQ(changes.count(), 0);
    modes.selectMode(list[1].id);
    EXPECT_EQ(changes.count(), 1);

    // The index is clamped: -5 becomes 0, where A already stands, so nothing is counted. 99
    // becomes the end and takes A, B, C to B, C, A.
    modes.moveMode(list[0].id, -5);
    EXPECT_EQ(changes.count(), 1);
    modes.moveMode(list[0].id, 99);
    EXPECT_EQ(names(modes), (std::vector<std::string> { "B", "C", "A" }));
    EXPECT_EQ(changes.count(), 3); // removal and insertion are two changes
    modes.moveMode(list[0].id, 0);
    EXPECT_EQ(names(modes), (std::vector<std::string> { "A", "B", "C" }));

    modes.removeMode(list[1].id); // the active mode
    EXPECT_EQ(names(modes), (std::vector<std::string> { "A", "C" }));
    EXPECT_EQ(modes.activeModeID.peek(), list[0].id);
    modes.removeMode(list[0].id);
    modes.removeMode(list[2].id); // the last one stays
    EXPECT_EQ(names(modes), (std::vector<std::string> { "C" }));
    EXPECT_EQ(modes.activeModeID.peek(), list[2].id);
}
