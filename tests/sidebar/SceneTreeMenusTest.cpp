/*
 * Checks the context menus, name shortening and badges of the scene tree against a fresh fixture
 * for each test that needs a document. The menus and badges are computed from the document as
 * lists, so the tests compare titles and run an item's action directly, without opening a menu.
 * They then read the result back from the document, the undo count or the row widgets. A list
 * shows the state at the time it was built, so it is requested again after a change, and the rows
 * are read after `settle()` has let the tree refresh.
 */
#include "SceneTreeFixture.h"
#include "export/ExportSession.h"
#include "sidebar/SceneTreeMenus.h"

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

// "Title" for an enabled item, "(Title)" for a disabled one, "—" for a divider.
std::vector<std::string> menuTitles(const std::vector<TreeMenuItem>& items)
{
    std::vector<std::string> titles;
    for (const TreeMenuItem& item : items) {
        if (item.kind == TreeMenuItem::Kind::separator)
            titles.push_back("—");
        else
            titles.push_back(item.isEnabled ? item.title : "(" + item.title + ")");
    }
    return titles;
}

// Finds the first item with exactly this title, written without the parentheses that `menuTitles`
// puts around disabled ones. The result refers into `items`, so callers that pass a freshly built
// menu use it within the same statement.
const TreeMenuItem& menuItem(const std::vector<TreeMenuItem>& items, const std::string& title)
{
    const auto found = std::find_if(items.begin(), items.end(), [&](const TreeMenuItem& item) { return item.title == title; });
    EXPECT_NE(found, items.end()) << title;
    return *found;
}

// Adds a mode and makes it the shown one. `applyActiveMode` takes no mode, so the selection has to
// come first. The returned ID lets a test ask whether a layer has a fork for this mode.
UUID enterMode(SceneTreeFixture& f, const std::string& name)
{
    const UUID mode = f.document->addMode(name, std::nullopt, UUID()).id;
    f.document->modes->selectMode(mode);
    f.document->applyActiveMode();
    return mode;
}

} // namespace

TEST(SceneTreeMenus, SceneMenuForOneAndForSeveralScenes)
{
    SceneTreeFixture f;
    // The fixture selects only "Intro", so "Middle" is clicked outside the selection and gets the
    // menu for a single scene.
    EXPECT_EQ(menuTitles(sceneContextMenu(*f.document, f.exporter, f.scene(1))),
        (std::vector<std::string> { "Add Device", "Add Text", "—", "Export…", "—", "Duplicate Scene", "Lock", "Hide", "—", "Delete Scene" }));
    EXPECT_TRUE(menuItem(sceneContextMenu(*f.document, f.exporter, f.scene(1)), "Delete Scene").isDestructive);

    f.document->selectScenes(f.document->scenes.peek());
    // Only the third scene is locked and hidden; the other two keep the opposite state, so
    // "Unlock" and "Show" can't come from them.
    f.scene(2).isLocked.set(true);
    f.scene(2).isVisible.set(false);
    // All scenes selected: none may be deleted, and the clicked scene names the toggles.
    EXPECT_EQ(menuTitles(sceneContextMenu(*f.document, f.exporter, f.scene(2))),
        (std::vector<std::string> { "Export 3 Scenes…", "—", "Duplicate 3 Scenes", "Unlock", "Show", "—", "(Delete 3 Scenes)" }));

    // With an export session held, the export item is disabled.
    f.exporter.session.set(std::make_shared<ExportSession>(f.defaultsFolder.path(), std::vector<ExportSession::Item> {}));
    // The lookup uses the bare title, and the disabled state is read from the item itself.
    EXPECT_FALSE(menuItem(sceneContextMenu(*f.document, f.exporter, f.scene(0)), "Export 3 Scenes…").isEnabled);
    f.exporter.session.set(nullptr);

    menuItem(sceneContextMenu(*f.document, f.exporter, f.scene(2)), "Unlock").action();
    // The first two scenes were unlocked before, so this also shows that the action sets one state
    // for all three and doesn't flip each.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(f.scene(i).isLocked.peek());
    // Nothing has settled since the lock and visibility were set above, so those edits and the
    // unlock close together as one undo step.
    EXPECT_EQ(f.undoSteps(), 1u);
    menuItem(sceneContextMenu(*f.document, f.exporter, f.scene(0)), "Duplicate 3 Scenes").action();
    EXPECT_EQ(f.document->scenes.peek().size(), 6u);
    EXPECT_EQ(f.undoSteps(), 2u);
}

TEST(SceneTreeMenus, AnUnselectedSceneActsAlone)
{
    SceneTreeFixture f;
    f.document->selectScenes({ f.document->scenes.peek()[0], f.document->scenes.peek()[1] });
    // The third scene is outside the selection of the first two. Its menu has the items for one
    // scene, and deleting through it leaves the selected scenes in place.
    const auto items = sceneContextMenu(*f.document, f.exporter, f.scene(2));
    EXPECT_EQ(items.front().title, "Add Device");
    menuItem(items, "Delete Scene").action();
    EXPECT_EQ(f.sceneNames(), (std::vector<std::string> { "Intro", "Middle" }));
    EXPECT_EQ(f.undoSteps(), 1u);
    // The last scene cannot go.
    f.document->deleteScenes({ f.document->scenes.peek()[1] });
    EXPECT_FALSE(menuItem(sceneContextMenu(*f.document, f.exporter, f.scene(0)), "Delete Scene").isEnabled);
}

TEST(SceneTreeMenus, AddItemsSelectTheSceneAndAddTheLayer)
{
    SceneTreeFixture f;
    // The scene starts collapsed, so the check after `settle()` shows that adding a layer opens it
    // again.
    f.tree->setCollapsed(f.scene(2).id, true);
    menuItem(sceneContextMenu(*f.document, f.exporter, f.scene(2)), "Add Text").action();
    // Stops the test if no layer was added, since the next line reads the first entry of the
    // stack.
    ASSERT_EQ(f.stack(2).size(), 1u);
    EXPECT_EQ(f.document->selectedLayerIDs.peek(), std::unordered_set<UUID> { f.stack(2)[0] });
    f.settle();
    EXPECT_FALSE(f.tree->isCollapsed(f.scene(2).id));
    EXPECT_EQ(f.undoSteps(), 1u);
}

TEST(SceneTreeMenus, LayerMenuInTheBaseModeAndInAnother)
{
    SceneTreeFixture f;
    f.document->selectLayers({ f.layer(f.bodyID), f.layer(f.outroID) }, f.scene(0));
    f.document->setLayersLocked(true, { f.layer(f.outroID) });
    // The stack is device, Body, Outro from bottom to top. The two selected layers already fill
    // the top, so they can only go down. "Lock" follows the clicked Body, although Outro is
    // locked.
    EXPECT_EQ(menuTitles(layerContextMenu(*f.document, f.scene(0), f.layer(f.bodyID))),
        (std::vector<std::string> { "Duplicate 2 Layers", "Lock", "Hide", "—", "(Bring to Front)", "(Bring Forward)", "Send Backward",
            "Send to Back", "—", "Delete 2 Layers" }));
    // The locked one of the two says "Unlock" and unlocks both.
    menuItem(layerContextMenu(*f.document, f.scene(0), f.layer(f.outroID)), "Unlock").action();
    EXPECT_FALSE(f.layer(f.bodyID).model().isLocked.peek());
    EXPECT_FALSE(f.layer(f.outroID).model().isLocked.peek());
    // An unselected layer alone; the order items act on its own scene.
    EXPECT_EQ(menuTitles(layerContextMenu(*f.document, f.scene(0), f.layer(f.deviceID))),
        (std::vector<std::string> { "Duplicate", "Lock", "Hide", "—", "Bring to Front", "Bring Forward", "(Send Backward)", "(Send to Back)", "—",
            "Delete" }));
    menuItem(layerContextMenu(*f.document, f.scene(0), f.layer(f.deviceID)), "Bring to Front").action();
    // The device went from the bottom to the top: device, Body, Outro became Body, Outro, device.
    EXPECT_EQ(f.stack(0), (std::vector<UUID> { f.bodyID, f.outroID, f.deviceID }));

    const UUID german = enterMode(f, "Deutsch");
    const auto items = layerContextMenu(*f.document, f.scene(0), f.layer(f.deviceID));
    // The device is now at the top, yet the "Send" items are disabled too: outside the base mode,
    // order, duplicating and deleting are off, while locking and hiding stay available.
    EXPECT_EQ(menuTitles(items),
        (std::vector<std::string> { "Customize for Deutsch", "—", "(Duplicate)", "Lock", "Hide", "—", "(Bring to Front)", "(Bring Forward)",
            "(Send Backward)", "(Send to Back)", "—", "(Delete)" }));
    menuItem(items, "Customize for Deutsch").action();
    EXPECT_TRUE(f.scene(0).hasFork(f.deviceID, german));
    // The menu is built again because the fork now exists, which replaces "Customize for" with the
    // reset item.
    const auto customized = layerContextMenu(*f.document, f.scene(0), f.layer(f.deviceID));
    const std::string reset = "Reset to " + f.document->modes->baseMode().name + " Layout";
    menuItem(customized, reset).action();
    EXPECT_FALSE(f.scene(0).hasFork(f.deviceID, german));
}

TEST(SceneTreeMenus, ANameIsCutAfterItsFirstCharactersInMenuItems)
{
    // The first 24 characters end right after "in", and the 25th is a space, so cutting 24 or 25
    // characters from this text tests both sides of the limit.
    const std::string words = "Deutsch for customers in Switzerland and Austria";
    const struct {
        std::string name, shown;
    } cases[] = {
        { "DE", "DE" },
        { "", "" },
        { words.substr(0, 24), words.substr(0, 24) },
        { words.substr(0, 25), "Deutsch for customers in…" },
        // No space is left before the "…".
        { words, "Deutsch for customers in…" },
        { std::string(300, 'D'), std::string(24, 'D') + "…" },
        // Characters of several code points are never split.
        { "Français de France et de Belgique", "Français de France et de…" },
        { "👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧",
            "👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧…" },
    };
    // The limit counts characters, not bytes: "Français de France et de" has 24 characters but
    // takes 25 bytes in UTF-8, because "ç" needs two.
    for (const auto& c : cases)
        EXPECT_EQ(shortenedName(c.name), c.shown) << c.name;

    // In the layer menu: the shown mode's name, and the default mode's.
    SceneTreeFixture f;
    f.document->modes->renameMode(f.document->modes->baseMode().id, std::string(100, 'E'));
    enterMode(f, words);
    EXPECT_EQ(menuTitles(layerContextMenu(*f.document, f.scene(0), f.layer(f.deviceID))).front(), "Customize for Deutsch for customers in…");
    customizeSceneTreeLayers(*f.document, f.scene(0).id, { f.deviceID });
    // The cut applies to the mode's name alone, so " Layout" still follows the "…" after 24 of the
    // 100 letters.
    EXPECT_EQ(menuTitles(layerContextMenu(*f.document, f.scene(0), f.layer(f.deviceID))).front(),
        "Reset to " + std::string(24, 'E') + "… Layout");
}

TEST(SceneTreeMenus, BadgesAndTheirTexts)
{
    SceneTreeFixture f;
    EXPECT_TRUE(layerBadges(*f.document, f.scene(0), f.layer(f.bodyID)).empty());
    const UUID german = f.document->addMode("Deutsch", std::nullopt, UUID()).id;
    const UUID french = f.document->addMode("Français", std::nullopt, UUID()).id;
    // Both forks are made while the base mode is still shown. They give one badge that names both
    // modes, not one badge each.
    f.scene(0).forkLayer(f.bodyID, german);
    f.scene(0).forkLayer(f.bodyID, french);
    const auto base = layerBadges(*f.document, f.scene(0), f.layer(f.bodyID));
    ASSERT_EQ(base.size(), 1u);
    EXPECT_EQ(base[0].kind, LayerBadge::Kind::customizedElsewhere);
    EXPECT_EQ(base[0].systemImage, "arrow.triangle.branch");
    EXPECT_EQ(base[0].tooltip, "Customized in Deutsch and Français: changes here won’t reach those modes.");
    EXPECT_EQ(base[0].accessibleName, "Customized in Deutsch and Français");

    // With the same two forks, showing Deutsch changes the badge to the one for the current mode,
    // and Français is no longer mentioned.
    f.document->modes->selectMode(german);
    f.document->applyActiveMode();
    const std::string baseName = f.document->modes->baseMode().name;
    auto here = layerBadges(*f.document, f.scene(0), f.layer(f.bodyID));
    ASSERT_EQ(here.size(), 1u);
    EXPECT_EQ(here[0].kind, LayerBadge::Kind::customizedHere);
    EXPECT_EQ(here[0].tooltip, "Customized for Deutsch. Click to reset it to the " + baseName + " layout.");
    EXPECT_EQ(here[0].accessibleName, "Customized for Deutsch; reset");

    // The badge in the row resets the layer for this mode only.
    f.settle();
    f.hover(f.bodyID);
    auto badges = f.trailing(f.bodyID)->visibleBadges();
    ASSERT_EQ(badges.size(), 1u);
    EXPECT_TRUE(badges[0]->isClickable());
    // The effect is checked without another `settle()`, so the click has to change the document
    // directly.
    QTest::mouseClick(badges[0], Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(f.scene(0).hasFork(f.bodyID, german));
    EXPECT_TRUE(f.scene(0).hasFork(f.bodyID, french));

    // A text that does not fit its box.
    TextLayer& text = *f.layer(f.outroID).textLayer();
    // Edits a copy and sets it back as a whole. The box stays 800 wide but is now only 20 high,
    // far too little for 400 wide letters.
    TextContent content = text.content.peek();
    content.text = std::string(400, 'W');
    content.height = 20;
    text.content.set(content);
    // Outro has no fork, so the overflow badge stands alone even though Deutsch is still shown.
    const auto overflow = layerBadges(*f.document, f.scene(0), f.layer(f.outroID));
    ASSERT_EQ(overflow.size(), 1u);
    EXPECT_EQ(overflow[0].kind, LayerBadge::Kind::overflow);
    EXPECT_EQ(overflow[0].tooltip, "The text doesn’t fit its box");
    EXPECT_TRUE(layerBadges(*f.document, f.scene(0), f.layer(f.deviceID)).empty());
}

TEST(SceneTreeMenus, ALinkedTextShowsTheLinkBadgeInItsRow)
{
    SceneTreeFixture f;
    auto collection = f.document->addCollection("Copy", DataCollection::defaultFields());
    const DataField field = collection->fields.peek().front();
    // A link names its collection, field and row by ID; here it points at the first field of the
    // first row.
    f.document->setTextLayerLink(DataLink { collection->id, field.id, collection->rows.peek().front().id }, f.bodyID, f.scene(0));
    const auto badges = layerBadges(*f.document, f.scene(0), f.layer(f.bodyID));
    ASSERT_EQ(badges.size(), 1u);
    EXPECT_EQ(badges[0].kind, LayerBadge::Kind::link);
    EXPECT_EQ(badges[0].systemImage, "link");
    // The expected title comes from the document for the same link, so the test doesn't depend on
    // how that title is worded.
    EXPECT_EQ(badges[0].tooltip, "Linked to " + f.document->linkTitle(*f.layer(f.bodyID).link()));
    EXPECT_EQ(badges[0].accessibleName, "Linked to data");
    f.settle();
    ASSERT_EQ(f.trailing(f.bodyID)->visibleBadges().size(), 1u);
    EXPECT_EQ(f.trailing(f.bodyID)->visibleBadges()[0]->systemImage(), "link");
    // Unlike the badge for a layer customized in the shown mode, this one only informs and takes
    // no click.
    EXPECT_FALSE(f.trailing(f.bodyID)->visibleBadges()[0]->isClickable());
}
