/*
 * Drives a live sidebar with mouse clicks, its add menu and scripted dialog answers, then checks
 * what became of the document, the undo steps and the buttons. Each test builds its own fixture,
 * changes the selection or the mode through the document or the sidebar, and lets settle() bring
 * the widgets up to date before it reads or clicks them. Deletions follow one of two paths: they
 * happen at once, or a dialog request stays pending until the test answers it. In those answers
 * the number is the index of the button, and 0 is the one that deletes.
 */
#include "SceneTreeFixture.h"
#include "sidebar/SidebarBottomBar.h"
#include "sidebar/SidebarView.h"
#include "ui/PanelTabs.h"
#include "ui/ScriptedDialogs.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

// The sidebar of the scene-tree fixture's project, with its dialogs answered by the test.
struct SidebarFixture : SceneTreeFixture {
    // The sidebar is built in the body, when every member already exists, so the callback can
    // safely append to modes. The tab test expects exactly one entry after one click, so building
    // and showing the sidebar must not report a mode.
    SidebarFixture()
    {
        sidebar = std::make_unique<SidebarView>(*document, exporter, EditorMode::scenes);
        sidebar->onModeChange = [this](EditorMode mode) { modes.push_back(mode); };
        sidebar->resize(280, 600);
        sidebar->show();
        settle();
    }

    SidebarBottomBar& bar() const { return *sidebar->bottomBar(); }
    // Reads the accessible name rather than toolTip(), which allows an exact comparison. The add
    // button's tooltip is matched with contains() instead.
    QString deleteTooltip() const { return bar().deleteButton()->accessibleName(); }
    void clickDelete()
    {
        // A disabled button ignores the click, so the caller has to select something deletable
        // first. Settling afterwards lets the deletion finish or its dialog become pending before
        // the next check.
        QTest::mouseClick(bar().deleteButton(), Qt::LeftButton, {}, QPoint(12, 11));
        settle();
    }
    // The returned pointer keeps the collection alive after the document has dropped it, which is
    // why tests can still read its id once it is deleted.
    std::shared_ptr<DataCollection> addCollection(const std::string& name, int rows)
    {
        auto collection = document->addCollection(name, DataCollection::defaultFields());
        // Clears whatever rows a new collection starts with, so the count is exactly the one asked
        // for. The dialog text quotes that number, and 0 must give a truly empty collection.
        collection->rows.set({});
        for (int i = 0; i < rows; ++i)
            collection->insertRow(DataRow {});
        return collection;
    }

    // Declared before the sidebar, so it is destroyed after it and is there to answer for as long
    // as the sidebar lives.
    ScriptedDialogs dialogs;
    std::unique_ptr<SidebarView> sidebar;
    std::vector<EditorMode> modes;
};

} // namespace

TEST(SidebarBottomBar, DeleteTooltipsAndEnabledStatesInTheScenesMode)
{
    SidebarFixture f;
    struct Case {
        const char* name;
        std::function<void()> select;
        const char* tooltip;
        bool enabled;
    };
    // The cases run in order on one document and build on each other: the second adds scene 1 to
    // the selected scene 0, and the last adds the outro layer to the selected body layer. Moving a
    // case changes the counts in the tooltips. Selecting all 3 scenes still names them in the
    // tooltip but disables the button.
    const std::vector<Case> cases {
        { "one scene", [&] { f.document->select(f.scene(0).id, std::nullopt); }, "Delete the selected scene", true },
        { "two scenes", [&] { f.document->toggleSceneSelection(f.scene(1)); }, "Delete 2 scenes", true },
        { "all scenes", [&] { f.document->selectScenes(f.document->scenes.peek()); }, "Delete 3 scenes", false },
        { "one layer", [&] { f.document->selectLayer(f.layer(f.bodyID), f.scene(0)); }, "Delete the selected layer", true },
        { "two layers", [&] { f.document->toggleLayerSelection(f.layer(f.outroID), f.scene(0)); }, "Delete 2 layers", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.select();
        f.settle();
        EXPECT_EQ(f.deleteTooltip().toStdString(), c.tooltip);
        EXPECT_EQ(f.bar().deleteButton()->isEnabled(), c.enabled);
    }
    // Two layers while another mode is shown cannot be deleted.
    const UUID mode = f.document->addMode("Deutsch", std::nullopt, UUID()).id;
    // The two layers from the last case are still the selection here, so the change of mode alone
    // has to turn the button from enabled to disabled.
    f.document->modes->selectMode(mode);
    f.settle();
    EXPECT_FALSE(f.bar().deleteButton()->isEnabled());
    EXPECT_EQ(f.bar().addButton()->accessibleName(), "Add");
    EXPECT_EQ(f.bar().addButton()->toolTip().contains("Add a scene or layer"), true);
}

TEST(SidebarBottomBar, ScenesModeAddsAndDeletes)
{
    SidebarFixture f;
    // With nothing selected, a new scene can still be added, while the entries at 2 and 3 have
    // nothing to act on and must be disabled.
    f.document->select(std::nullopt, std::nullopt);
    f.settle();
    QMenu* menu = f.bar().openAddMenu();
    ASSERT_EQ(menu->actions().size(), 4);
    EXPECT_EQ(menu->actions()[0]->text(), "New Scene");
    EXPECT_TRUE(menu->actions()[0]->isEnabled());
    EXPECT_FALSE(menu->actions()[2]->isEnabled());
    EXPECT_FALSE(menu->actions()[3]->isEnabled());
    menu->actions()[0]->trigger();
    menu->close();
    EXPECT_EQ(f.document->scenes.peek().size(), 4u);
    EXPECT_EQ(f.undoSteps(), 1u);

    // The menu is opened anew to read fresh enabled states. Entry 3 is now enabled although the
    // test selected nothing, so adding the scene must have changed the selection too.
    menu = f.bar().openAddMenu();
    ASSERT_TRUE(menu->actions()[3]->isEnabled());
    menu->actions()[3]->trigger();
    menu->close();
    EXPECT_EQ(f.undoSteps(), 2u);
    // No selection is made here either: the click has to hit what entry 3 has just added, which
    // leaves the last scene with one layer.
    f.clickDelete();
    EXPECT_EQ(f.document->scenes.peek().back()->layers().size(), 1u);
    EXPECT_EQ(f.undoSteps(), 3u);
    f.document->select(f.scene(1).id, std::nullopt);
    f.clickDelete();
    // Three scenes plus the new one make 4, and deleting scene 1 leaves 3. The four actions so
    // far, two additions and two deletions, each cost exactly one undo step.
    EXPECT_EQ(f.sceneNames().size(), 3u);
    EXPECT_EQ(f.undoSteps(), 4u);
}

TEST(SidebarBottomBar, ModesModeDeletesAtOnceOrAfterAskingAndOffersTheAddPrompt)
{
    SidebarFixture f;
    f.sidebar->setMode(EditorMode::modes);
    f.settle();
    EXPECT_FALSE(f.bar().deleteButton()->isEnabled());
    EXPECT_EQ(f.deleteTooltip(), "Delete the mode on show");
    EXPECT_EQ(f.bar().addButton()->accessibleName(), "Add a mode, e.g. a language");

    bool presented = false;
    std::function<void()> close;
    // Replaces the prompt and keeps the callback it is given. The bar counts as adding a mode
    // until that callback runs, so a real prompt has to call it when it closes.
    f.bar().presentAddMode = [&](std::function<void()> closed) {
        presented = true;
        close = closed;
    };
    QTest::mouseClick(f.bar().addButton(), Qt::LeftButton, {}, QPoint(12, 11));
    EXPECT_TRUE(presented);
    EXPECT_TRUE(f.bar().isAddingMode());
    close();
    EXPECT_FALSE(f.bar().isAddingMode());

    // An empty mode goes at once.
    const UUID empty = f.document->addMode("Leer", std::nullopt, UUID()).id;
    f.document->modes->selectMode(empty);
    f.settle();
    f.clickDelete();
    EXPECT_FALSE(f.document->modes->mode(empty));
    EXPECT_FALSE(f.dialogs.hasPending());

    // One with customized layers asks; cancelling keeps it, confirming removes it.
    const UUID german = f.document->addMode("Deutsch", std::nullopt, UUID()).id;
    f.document->modes->selectMode(german);
    // Gives the mode a customized layer of its own. This is what turns the immediate deletion seen
    // above into a question.
    f.scene(0).forkLayer(f.bodyID, german);
    f.settle();
    f.clickDelete();
    ASSERT_TRUE(f.dialogs.hasPending());
    EXPECT_EQ(f.dialogs.pending().messageRequest.text, "Delete “Deutsch”?");
    EXPECT_EQ(f.dialogs.pending().messageRequest.informativeText,
        "The values typed in “Deutsch” and the layers customized for it will be removed.");
    EXPECT_EQ(f.dialogs.pending().messageRequest.buttons.at(0).title, "Delete Mode");
    f.dialogs.answerMessage({ 1, false });
    EXPECT_TRUE(f.document->modes->mode(german));
    // Cancelling must also clear the bar's pending removal. The next click then asks again, and
    // this time the answer is the deleting button.
    EXPECT_FALSE(f.bar().hasPendingModeRemoval());
    f.clickDelete();
    f.dialogs.answerMessage({ 0, false });
    EXPECT_FALSE(f.document->modes->mode(german));
}

TEST(SidebarView, TabsSwitchTheModeAndTheListAndCollectionsAskBeforeLosingRows)
{
    SidebarFixture f;
    PanelTabsWidget* tabs = f.sidebar->tabs();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_TRUE(tabs->tabButton(0)->toolTip().isEmpty());
    EXPECT_TRUE(f.sidebar->sceneTree());
    // The factory has to be set before the tab is clicked, because the switch builds the list. The
    // plain label shows that the factory's widget is the one in use.
    f.sidebar->setListFactory(EditorMode::data, [](SidebarView&) { return new QLabel("collections"); });
    QTest::mouseClick(tabs->tabButton(1), Qt::LeftButton, {}, tabs->tabButton(1)->rect().center());
    f.settle();
    EXPECT_EQ(f.modes, std::vector<EditorMode> { EditorMode::data });
    EXPECT_EQ(f.sidebar->mode(), EditorMode::data);
    // The scene tree exists only while the scenes are shown; in this mode the getter gives null.
    EXPECT_FALSE(f.sidebar->sceneTree());
    ASSERT_TRUE(qobject_cast<QLabel*>(f.sidebar->list()));
    EXPECT_EQ(f.bar().mode(), EditorMode::data);
    EXPECT_FALSE(f.bar().deleteButton()->isEnabled());

    bool newCollection = false;
    f.sidebar->onNewCollection = [&] { newCollection = true; };
    QTest::mouseClick(f.bar().addButton(), Qt::LeftButton, {}, QPoint(12, 11));
    EXPECT_TRUE(newCollection);

    // An empty collection goes at once; one with rows asks with its row count.
    auto empty = f.addCollection("Empty", 0);
    f.document->selectCollection(*empty);
    f.settle();
    EXPECT_EQ(f.deleteTooltip(), "Delete the selected collection");
    f.clickDelete();
    EXPECT_FALSE(f.document->collection(empty->id));
    EXPECT_FALSE(f.dialogs.hasPending());

    auto texts = f.addCollection("Texts", 2);
    f.document->selectCollection(*texts);
    f.settle();
    f.clickDelete();
    ASSERT_TRUE(f.dialogs.hasPending());
    EXPECT_EQ(f.dialogs.pending().messageRequest.text, "Delete “Texts”?");
    EXPECT_EQ(f.dialogs.pending().messageRequest.informativeText, "Its 2 rows will be removed.");
    EXPECT_EQ(f.dialogs.pending().messageRequest.buttons.at(0).title, "Delete Collection");
    f.dialogs.answerMessage({ 1, false });
    EXPECT_TRUE(f.document->collection(texts->id));
    EXPECT_FALSE(f.sidebar->hasPendingDeletion());
    // Called directly this time, without the button, and it has to ask in the same way.
    f.sidebar->deleteCollection(*texts);
    f.settle();
    f.dialogs.answerMessage({ 0, false });
    EXPECT_FALSE(f.document->collection(texts->id));

    // One row checks the singular wording, "1 row" against "2 rows" above.
    auto single = f.addCollection("Single", 1);
    f.sidebar->deleteCollection(*single);
    f.settle();
    ASSERT_TRUE(f.dialogs.hasPending());
    EXPECT_EQ(f.dialogs.pending().messageRequest.informativeText, "Its 1 row will be removed.");
    f.dialogs.answerMessage({ 1, false });

    // Back to the scenes: a fresh tree with every scene expanded.
    f.sidebar->setMode(EditorMode::scenes);
    ASSERT_TRUE(f.sidebar->sceneTree());
    EXPECT_FALSE(f.sidebar->sceneTree()->isCollapsed(f.scene(0).id));
}

// At its least width the sidebar draws each tab's symbol and whole title, in the heavier weight
// of a chosen tab, and the scene rows keep their trailing controls inside the row.
TEST(SidebarView, AtItsLeastWidthEveryTabAndRowIsDrawnWhole)
{
    SidebarFixture f;
    f.sidebar->resize(SidebarView::minimumWidth, 600);
    for (EditorMode mode : allEditorModes) {
        SCOPED_TRACE(title(mode));
        f.sidebar->setMode(mode);
        f.settle();
        PanelTabsWidget* tabs = f.sidebar->tabs();
        // A button narrower than its size hint would have to cut its title, so the hint is the
        // lower bound. Every mode is tried because the chosen tab changes with it.
        for (int i = 0; i < tabs->count(); ++i)
            EXPECT_GE(tabs->tabButton(i)->width(), tabs->tabButton(i)->sizeHint().width()) << i;
    }
    // The loop may end in another mode, and the row checks below need the scene tree.
    f.sidebar->setMode(EditorMode::scenes);
    f.settle();
    TreeRow* row = f.sidebar->sceneTree()->row(f.scene(0).id);
    ASSERT_TRUE(row);
    // The point at x = width lies just past the row's last pixel, so it may equal the sidebar's
    // width but not exceed it.
    EXPECT_LE(row->mapTo(f.sidebar.get(), QPoint(row->width(), 0)).x(), SidebarView::minimumWidth);
    EXPECT_GE(row->titleRect().width(), 60);
}
