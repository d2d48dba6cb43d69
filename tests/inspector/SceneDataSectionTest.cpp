/*
 * Checks which parts of a scene's data section show, and what they say, as the scene's row link
 * goes from none to linked, moved, broken and cleared. Menu choices go through the section's own
 * fields and are settled before the stored link is compared. A widget counts as visible only
 * inside a shown window, so the section is placed in one before anything is checked.
 */
#include "InspectorFixture.h"
#include "dataui/LinkBadge.h"
#include "dataui/ModeMenuField.h"
#include "inspector/SceneDataSection.h"
#include "support/PanelMenuChoice.h"
#include "ui/PanelField.h"
#include "ui/PanelFieldFace.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

TEST(SceneDataSection, WithoutCollectionsOnlyTheHintShows)
{
    InspectorProject p;
    // The ids are read now because headlines() takes the front of the collection list, which the
    // deletion below empties.
    const SceneRowLink link { p.headlines().id, p.headlines().rows.get()[0].id };
    p.scene(0).rowLink.set(link);
    p.document->deleteCollection(p.headlines().id);
    auto* section = new SceneDataSection(p.document, p.scene(0).id);
    ShownWidget shown(section);
    EXPECT_TRUE(section->noCollectionsText()->isVisible());
    for (QWidget* hidden : { static_cast<QWidget*>(section->badge()), static_cast<QWidget*>(section->collectionField()),
             static_cast<QWidget*>(section->rowField()), static_cast<QWidget*>(section->pickText()) })
        EXPECT_FALSE(hidden->isVisible());
}

TEST(SceneDataSection, LinkingACollectionPicksTheSceneRowAndTheRowMenuChangesIt)
{
    InspectorProject p;
    auto* section = new SceneDataSection(p.document, p.scene(2).id);
    ShownWidget shown(section);
    EXPECT_EQ(section->collectionField()->face()->value(), "None");
    EXPECT_TRUE(section->pickText()->isVisible());
    EXPECT_FALSE(section->rowField()->isVisible());
    EXPECT_FALSE(section->badge()->isVisible());

    const std::size_t steps = p.undo->undoCount();
    choosePanelMenuItem(section->collectionField(), "Headlines");
    p.settle();
    const auto& rows = p.headlines().rows.get();
    // Scene index 2 is expected to get row index 2, which exists because the fixture fills the
    // collection up to three rows.
    EXPECT_EQ(p.scene(2).rowLink.get(), (SceneRowLink { p.headlines().id, rows[2].id }));
    EXPECT_EQ(p.undo->undoCount(), steps + 1);
    EXPECT_TRUE(section->rowField()->isVisible());
    EXPECT_EQ(section->rowField()->face()->value(), QString::fromStdString(p.headlines().rowTitle(rows[2].id)));
    EXPECT_FALSE(section->pickText()->isVisible());
    EXPECT_TRUE(section->badge()->isVisible());
    EXPECT_EQ(section->badge()->content().title, "Headlines › " + p.headlines().rowTitle(rows[2].id));
    // Only the scene itself is linked so far; the badge reports that no layer follows, but does
    // not treat it as a warning.
    EXPECT_EQ(section->badge()->content().detail, "No layers follow this row yet");
    EXPECT_EQ(section->badge()->content().severity, LinkBadge::Severity::fine);
    // Two modes: the mode menu shows under the row.
    EXPECT_TRUE(section->modeField()->isVisible());

    choosePanelMenuItem(section->rowField(), QString::fromStdString(p.headlines().rowTitle(rows[1].id)));
    p.settle();
    EXPECT_EQ(p.scene(2).rowLink.get()->rowID, rows[1].id);
    EXPECT_EQ(section->rowField()->face()->value(), QString::fromStdString(p.headlines().rowTitle(rows[1].id)));

    // A deleted row reads "Missing row" and the badge warns.
    p.headlines().rows.set({ rows[0], rows[2] });
    // The scene still points at rows[1], the row just left out. Draining the posted work is enough
    // for the section to notice, so the clock is not moved.
    drainEvents();
    EXPECT_EQ(section->rowField()->face()->value(), "Missing row");
    EXPECT_EQ(section->badge()->content().title, "Headlines › Missing row");
    EXPECT_EQ(section->badge()->content().severity, LinkBadge::Severity::warning);
    EXPECT_TRUE(section->badge()->content().message);

    // A link whose row is gone can still be cleared from the collection menu.
    choosePanelMenuItem(section->collectionField(), "None");
    p.settle();
    EXPECT_FALSE(p.scene(2).rowLink.get());
}
