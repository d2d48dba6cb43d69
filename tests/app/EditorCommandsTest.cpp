/*
 * Drives the editor's menus, shortcuts and toolbar in a real window and checks their effect on the
 * document, the camera and the shared preferences. CommandsFixture prepares a scene with layers,
 * no selection and an empty undo history, so a test can count the steps a command adds. Commands
 * run through key sequences sent to the active window, clicks in an opened menu, or direct
 * triggers. Other tests compare whole sets: toolbar buttons with their symbols, and bound keys
 * with one another and with the shortcuts window.
 */
#include "app/DocumentController.h"
#include "app/EditorCommands.h"
#include "app/EditorToolbar.h"
#include "app/EditorView.h"
#include "app/ProjectWindow.h"
#include "ui/ShortcutCatalog.h"
#include "canvas/CanvasCamera.h"
#include "canvas/CanvasPreferences.h"
#include "data/DocumentModes.h"
#include "export/ui/SceneExportController.h"
#include "model/Arranging.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "platform/document/UndoManager.h"
#include "support/TestSupport.h"
#include "ui/Popover.h"
#include "ui/ScriptedDialogs.h"
#include "ui/SymbolIcon.h"
#include "ui/TabularLabel.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace tolvo;

namespace {

// A project window whose first scene holds three text layers, with nothing selected, and the
// undo history settled.
struct CommandsFixture {
    ScriptedDialogs dialogs;
    // No manual clock is passed here, so the tests cannot end a burst of edits by moving time on.
    // settleHistory does that instead.
    DocumentController controller;
    ProjectWindow* window = controller.newDocument();
    std::shared_ptr<MockupDocument> document = window->document();

    CommandsFixture()
    {
        controller.setQuitHandler([] {});
        MockupScene& scene = firstScene();
        // Selected before the loop, which counts the layers of this very scene: if the new text
        // layers went anywhere else, it would never end. Layers that the scene already has count
        // towards the three.
        document->selectScene(scene);
        while (scene.layers().size() < 3)
            document->addTextLayer();
        deselect();
        QApplication::setActiveWindow(window);
        // Shortcuts fire in the active window, so the tests that press keys depend on this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        settleHistory();
    }
    // Runs before the members are destroyed, so the window goes while its controller still exists.
    ~CommandsFixture() { delete window; }

    // Ends the burst of edits under way, so that the next edit is an undo step of its own, and
    // forgets the steps so far.
    void settleHistory() const
    {
        test::drainEvents();
        UndoManager& undo = *window->undoManager();
        // Undo followed by redo leaves the document as it was but closes the step that was still
        // open. Clearing the history alone would not show that the burst had ended, and a later
        // edit might join it.
        if (undo.canUndo()) {
            undo.undo();
            undo.redo();
        }
        test::drainEvents();
        undo.removeAllActions();
    }
    EditorCommands& commands() const { return window->commands(); }
    MockupScene& firstScene() const { return *document->scenes.get()[0]; }
    // Layers and scenes each have a set of selected ones and a single selected one. All four are
    // cleared, so that no half of a selection is left to enable a command.
    void deselect() const
    {
        document->selectedLayerIDs.set({});
        document->selectedLayerID.set(std::nullopt);
        document->selectedSceneIDs.set({});
        document->selectedSceneID.set(std::nullopt);
    }
    void selectLayerAt(std::size_t index) const { document->selectLayer(firstScene().layers().at(index), firstScene()); }
    // The ids run from the back of the scene to the front: Send to Back expects its layer at index
    // 0 and Bring to Front at the end.
    std::vector<UUID> layerOrder() const
    {
        std::vector<UUID> ids;
        for (const SceneLayer& layer : firstScene().layers())
            ids.push_back(layer.id());
        return ids;
    }
};

// Opens `menu` and clicks `item` in it.
void clickMenuItem(QMenu* menu, QAction* item)
{
    // popup() returns at once, where exec() would block until the menu closed. The wait is needed
    // because the items have to be laid out before their geometry can be clicked.
    menu->popup(QPoint(40, 40));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    const QRect geometry = menu->actionGeometry(item);
    // An item that is not in this menu has no valid geometry. The assertion leaves only this
    // helper, and the calling test goes on with the failure recorded.
    ASSERT_TRUE(geometry.isValid()) << item->text().toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, {}, geometry.center());
    test::drainEvents();
    // Closes a menu that the click left open, since an open popup would take the next keys and
    // clicks.
    if (menu->isVisible())
        menu->close();
}

// Every action reachable from the window's menu bar, submenus included.
void collectMenuActions(const QList<QAction*>& actions, std::vector<QAction*>& into)
{
    // An item that opens a submenu is replaced by the contents of that submenu and is not listed
    // itself.
    for (QAction* item : actions) {
        if (item->menu())
            collectMenuActions(item->menu()->actions(), into);
        else if (!item->isSeparator())
            into.push_back(item);
    }
}

// menu says where the item is clicked, and null stands for the File menu. arrange sets up the
// selection that the command needs, and done tells whether the command had its effect.
struct CommandCase {
    const char* name;
    EditorAction action;
    QMenu* (EditorCommands::*menu)() const;
    std::function<void(CommandsFixture&)> arrange;
    std::function<bool(CommandsFixture&)> done;
};

} // namespace

TEST(EditorCommands, EveryLayerAndSceneItemActsByShortcutAndByClickAsOneUndoStep)
{
    // The fixture's three layers have indices 0 to 2. Moving layer 0 forward by one and moving
    // layer 2 backward by one both end at index 1, which tells a single step from a move to the
    // very front or back.
    const CommandCase cases[] {
        { "New Scene", EditorAction::newScene, nullptr, [](CommandsFixture&) {},
            [](CommandsFixture& f) { return f.document->scenes.get().size() == 2; } },
        { "Add Text", EditorAction::addText, &EditorCommands::layerMenu, [](CommandsFixture& f) { f.document->selectScene(f.firstScene()); },
            [](CommandsFixture& f) { return f.firstScene().layers().size() == 4 && f.firstScene().layers().back().textLayer() != nullptr; } },
        { "Add Device", EditorAction::addDevice, &EditorCommands::layerMenu, [](CommandsFixture& f) { f.document->selectScene(f.firstScene()); },
            [](CommandsFixture& f) { return f.firstScene().layers().size() == 4 && f.firstScene().layers().back().deviceLayer(); } },
        { "Duplicate Layer", EditorAction::duplicateLayers, &EditorCommands::layerMenu, [](CommandsFixture& f) { f.selectLayerAt(0); },
            [](CommandsFixture& f) { return f.firstScene().layers().size() == 4; } },
        { "Delete Layer", EditorAction::deleteLayers, &EditorCommands::layerMenu, [](CommandsFixture& f) { f.selectLayerAt(0); },
            [](CommandsFixture& f) { return f.firstScene().layers().size() == 2; } },
        { "Bring to Front", EditorAction::bringToFront, &EditorCommands::layerMenu, [](CommandsFixture& f) { f.selectLayerAt(0); },
            [](CommandsFixture& f) { return f.layerOrder().back() == f.document->selectedLayerID.get(); } },
        { "Bring Forward", EditorAction::bringForward, &EditorCommands::layerMenu, [](CommandsFixture& f) { f.selectLayerAt(0); },
            [](CommandsFixture& f) { return f.layerOrder()[1] == f.document->selectedLayerID.get(); } },
        { "Send Backward", EditorAction::sendBackward, &EditorCommands::layerMenu, [](CommandsFixture& f) { f.selectLayerAt(2); },
            [](CommandsFixture& f) { return f.layerOrder()[1] == f.document->selectedLayerID.get(); } },
        { "Send to Back", EditorAction::sendToBack, &EditorCommands::layerMenu, [](CommandsFixture& f) { f.selectLayerAt(2); },
            [](CommandsFixture& f) { return f.layerOrder()[0] == f.document->selectedLayerID.get(); } },
        { "Clear Guides", EditorAction::clearGuides, &EditorCommands::viewMenu,
            [](CommandsFixture& f) {
                f.firstScene().rulerGuides.set({ SceneGuide { UUID(), SnapGuide::Axis::vertical, 12 } });
                f.document->selectScene(f.firstScene());
                // Setting the guide is an edit too. Without settling it, the edit and the command
                // could share one undo step, and the count below would not rise by one.
                f.settleHistory();
            },
            [](CommandsFixture& f) { return f.firstScene().rulerGuides.get().empty(); } },
    };
    for (const bool byClick : { false, true }) {
        for (const CommandCase& row : cases) {
            SCOPED_TRACE(std::string(row.name) + (byClick ? " by click" : " by shortcut"));
            // A new window for each row and each way, so no command sees the layers or the history
            // that another one left.
            CommandsFixture fixture;
            row.arrange(fixture);
            test::drainEvents();
            QAction* item = fixture.commands().action(row.action);
            ASSERT_TRUE(item->isEnabled());
            // Counted after arrange, so that the difference is the command's own: exactly one
            // step, neither none nor one for each change it makes.
            const std::size_t steps = fixture.window->undoManager()->undoCount();
            // An item without a shortcut is clicked in the shortcut round as well, so it is still
            // covered there.
            if (!byClick && !item->shortcut().isEmpty()) {
                QTest::keySequence(fixture.window, item->shortcut());
            } else if (row.menu) {
                clickMenuItem((fixture.commands().*row.menu)(), item);
            } else {
                // The first entry of the menu bar is taken as the File menu, so this row depends
                // on the order of the menus.
                QMenu* file = fixture.window->menuBar()->actions().front()->menu();
                clickMenuItem(file, item);
            }
            test::drainEvents();
            EXPECT_TRUE(row.done(fixture));
            EXPECT_EQ(fixture.window->undoManager()->undoCount(), steps + 1);
        }
    }
}

TEST(EditorCommands, ModesMenuSwitchesModesAndChoosingTheCheckedOneDoesNothing)
{
    CommandsFixture fixture;
    DocumentModes& modes = *fixture.document->modes;
    const UUID base = modes.baseMode().id;
    const DataMode german = fixture.document->addMode("DE", std::nullopt, UUID());
    test::drainEvents();
    const auto& items = fixture.commands().modeActions();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->text(), QString::fromStdString(modes.baseMode().name + " (Default)"));
    EXPECT_TRUE(items[0]->isChecked());

    // Clicking a checkable action normally switches its mark off. The mode that is showing must
    // keep both its place and its check mark.
    clickMenuItem(fixture.commands().modesMenu(), items[0]);
    EXPECT_EQ(modes.activeModeID.get(), base);
    EXPECT_TRUE(fixture.commands().modeActions()[0]->isChecked());

    clickMenuItem(fixture.commands().modesMenu(), fixture.commands().modeActions()[1]);
    EXPECT_EQ(modes.activeModeID.get(), german.id);
    // Switching the mode of the document has to reach the scenes as well, since each scene stores
    // the mode it shows.
    for (const auto& scene : fixture.document->scenes.get())
        EXPECT_EQ(scene->shownModeID.get(), german.id);
    test::drainEvents();
    EXPECT_TRUE(fixture.commands().modeActions()[1]->isChecked());
    EXPECT_FALSE(fixture.commands().modeActions()[0]->isChecked());
    // In another mode the layer items are off.
    EXPECT_FALSE(fixture.commands().action(EditorAction::addText)->isEnabled());

    // With two modes both keys wrap around: next from the last mode gives the base mode, and
    // previous from the base mode gives the last one.
    QTest::keySequence(fixture.window, AppShortcuts::nextMode);
    test::drainEvents();
    EXPECT_EQ(modes.activeModeID.get(), base);
    QTest::keySequence(fixture.window, AppShortcuts::previousMode);
    test::drainEvents();
    EXPECT_EQ(modes.activeModeID.get(), german.id);

    // Making "DE" the default moves it to the front of the list. It stays the active mode, so the
    // active mode and the base mode are now the same.
    clickMenuItem(fixture.commands().modesMenu(), fixture.commands().action(EditorAction::makeCurrentModeDefault));
    EXPECT_EQ(modes.modes.get().front().id, german.id);
    EXPECT_TRUE(modes.isBaseModeActive());
}

TEST(EditorCommands, AlignAndDistributeActOnTheTargets)
{
    CommandsFixture fixture;
    MockupScene& scene = fixture.firstScene();
    // All the layers are selected, because aligning and distributing need several targets to have
    // an effect.
    fixture.document->selectLayers(scene.layers(), scene);
    test::drainEvents();
    EXPECT_TRUE(fixture.commands().alignMenu()->isEnabled());
    EXPECT_TRUE(fixture.commands().distributeMenu()->isEnabled());
    const QList<QAction*> aligns = fixture.commands().alignMenu()->actions();
    ASSERT_EQ(aligns.size(), 7); // six items and the separator after "Align Right"
    EXPECT_TRUE(aligns[3]->isSeparator());
    EXPECT_EQ(aligns[2]->text(), "Align Right");
    clickMenuItem(fixture.commands().alignMenu(), aligns[0]);
    const std::vector<ArrangeFrame> frames = layerFrames(scene.layers(), scene);
    ASSERT_EQ(frames.size(), 3u);
    // Comparing left edges is enough, as the first item aligns to the left. A difference of up to
    // 1.0 is allowed, so rounding in a frame does not fail the test.
    for (const ArrangeFrame& placed : frames)
        EXPECT_NEAR(placed.frame.minX(), frames[0].frame.minX(), 1.0);
}

TEST(EditorCommands, ViewTogglesAreSharedByEveryWindowAndZoomFollowsTheLimits)
{
    CommandsFixture fixture;
    ProjectWindow* second = fixture.controller.newDocument();
    CanvasPreferences& preferences = CanvasPreferences::shared();
    // The preferences are shared by the whole process. The old value is kept and put back, for
    // this setting and for rulers and guides below, so that later tests do not start with a
    // switched one.
    const bool snapping = preferences.isSnappingEnabled();
    fixture.commands().action(EditorAction::snapping)->trigger();
    test::drainEvents();
    EXPECT_EQ(preferences.isSnappingEnabled(), !snapping);
    // The second window's item was never touched. Its check mark has to follow the shared setting
    // in both directions.
    EXPECT_EQ(second->commands().action(EditorAction::snapping)->isChecked(), !snapping);
    preferences.setSnappingEnabled(snapping);
    test::drainEvents();
    EXPECT_EQ(second->commands().action(EditorAction::snapping)->isChecked(), snapping);
    delete second;

    // Opening the second window may have taken the activation away, and the keys below go to the
    // active window, so the first one is made active again.
    fixture.window->activateWindow();
    QApplication::setActiveWindow(fixture.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(fixture.window));
    const bool rulers = preferences.showsRulers();
    QTest::keySequence(fixture.window, AppShortcuts::rulers);
    EXPECT_EQ(preferences.showsRulers(), !rulers);
    preferences.setShowsRulers(rulers);
    const bool guides = preferences.showsGuides();
    QTest::keySequence(fixture.window, AppShortcuts::guides);
    EXPECT_EQ(preferences.showsGuides(), !guides);
    preferences.setShowsGuides(guides);

    CanvasCamera& camera = fixture.window->camera();
    // One step in from 1.8 ends at exactly 2.0, which is the upper limit: the item is then
    // disabled and the readout shows "200%".
    camera.setZoom(1.8);
    test::drainEvents();
    QTest::keySequence(fixture.window, AppShortcuts::zoomIn);
    EXPECT_DOUBLE_EQ(camera.zoom(), 2.0);
    EXPECT_TRUE(camera.hasUserNavigated());
    test::drainEvents();
    EXPECT_FALSE(fixture.commands().action(EditorAction::zoomIn)->isEnabled());
    EXPECT_EQ(fixture.window->toolbar()->zoomReadout()->text(), "200%");
    // The same check at the lower end: at the smallest zoom the item for zooming out is disabled,
    // and zooming to fit leads away from the limit.
    camera.setZoom(CanvasCamera::minZoom);
    test::drainEvents();
    EXPECT_FALSE(fixture.commands().action(EditorAction::zoomOut)->isEnabled());
    EXPECT_EQ(fixture.window->toolbar()->zoomReadout()->text(), "3%");
    QTest::keySequence(fixture.window, AppShortcuts::zoomToFit);
    EXPECT_GT(camera.zoom(), CanvasCamera::minZoom);
}

TEST(EditorCommands, TheDataModeHidesTheCanvasControlsAndTheirKeys)
{
    CommandsFixture fixture;
    EditorToolbar* toolbar = fixture.window->toolbar();
    CanvasCamera& camera = fixture.window->camera();
    EXPECT_TRUE(toolbar->showsCanvasControls());
    fixture.window->editor()->setMode(EditorMode::data);
    test::drainEvents();
    EXPECT_FALSE(toolbar->showsCanvasControls());
    EXPECT_TRUE(toolbar->exportButton()->isVisible());
    EXPECT_TRUE(toolbar->connectAIButton()->isVisible());
    const double zoom = camera.zoom();
    // Hiding the buttons is not enough, because their shortcuts could still move a canvas that
    // cannot be seen. The zoom has to be the same after all three keys.
    for (const QKeySequence& keys : { AppShortcuts::zoomIn, AppShortcuts::zoomOut, AppShortcuts::zoomToFit })
        QTest::keySequence(fixture.window, keys);
    EXPECT_DOUBLE_EQ(camera.zoom(), zoom);
    fixture.window->editor()->setMode(EditorMode::modes);
    EXPECT_TRUE(toolbar->showsCanvasControls());
}

TEST(EditorToolbar, EveryButtonsSymbolShipsWithTheApplication)
{
    CommandsFixture fixture;
    // Every button of the toolbar shows one of the window's actions with a symbol of its own.
    for (QToolButton* button : fixture.window->toolbar()->findChildren<QToolButton*>()) {
        // A button without a default action shows none of the window's actions, so it has nothing
        // to look up here.
        if (!button->defaultAction())
            continue;
        bool found = false;
        // The enumerators are walked by number up to count, which is the end mark and not an
        // action. A new action is therefore covered as soon as it stands before count.
        for (std::size_t i = 0; i < std::size_t(EditorAction::count); ++i) {
            if (fixture.commands().action(EditorAction(i)) == button->defaultAction()) {
                found = true;
                EXPECT_TRUE(editorToolbarSymbol(EditorAction(i))) << button->defaultAction()->iconText().toStdString();
            }
        }
        EXPECT_TRUE(found) << button->defaultAction()->iconText().toStdString();
    }
    // On a desktop whose icon theme has none of them, each is still drawn.
    const QString theme = QIcon::themeName();
    // A theme name that does not exist leaves nothing for the desktop to supply, so the picture
    // has to come from the application. The old name is set again at the end, since it applies to
    // the whole process.
    QIcon::setThemeName("tolvo-no-such-theme");
    for (std::size_t i = 0; i < std::size_t(EditorAction::count); ++i) {
        const char* symbol = editorToolbarSymbol(EditorAction(i));
        if (!symbol)
            continue;
        const QImage picture = symbolIconSource(symbol).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        // Counts the pixels that are more than half opaque, each comparison adding 0 or 1. An
        // empty picture gives 0 and fails, as does one with ten such pixels or fewer out of 256.
        int inked = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                inked += qAlpha(picture.pixel(x, y)) > 128;
        EXPECT_GT(inked, 10) << symbol;
    }
    QIcon::setThemeName(theme);
}

TEST(EditorCommands, NoKeyIsBoundTwiceAndEveryEditorShortcutIsInTheShortcutsWindow)
{
    CommandsFixture fixture;
    std::vector<QAction*> items;
    collectMenuActions(fixture.window->menuBar()->actions(), items);
    std::map<QString, QString> owners;
    // emplace does not overwrite: if the key is already there, it returns the existing entry, so
    // the message can name both owners. Keys are compared in Qt's portable text, which does not
    // depend on the platform or language.
    auto claim = [&](const QKeySequence& keys, const QString& owner) {
        if (keys.isEmpty())
            return;
        const QString text = keys.toString(QKeySequence::PortableText);
        const auto [it, inserted] = owners.emplace(text, owner);
        EXPECT_TRUE(inserted) << text.toStdString() << " is bound to " << it->second.toStdString() << " and " << owner.toStdString();
    };
    std::set<QAction*> seen;
    // The same action can be found in a menu and again among the window's children. Without the
    // set of seen actions it would be reported as a conflict with itself. All its shortcuts are
    // claimed, not just the first.
    auto claimAction = [&](QAction* item) {
        if (!seen.insert(item).second)
            return;
        for (const QKeySequence& keys : item->shortcuts())
            claim(keys, item->text());
    };
    for (QAction* item : items)
        claimAction(item);
    // The menus come first, and this picks up the actions that no menu shows. Plain QShortcut
    // objects follow, as they can claim a key without any action.
    for (QAction* item : fixture.window->findChildren<QAction*>())
        claimAction(item);
    for (QShortcut* shortcut : fixture.window->findChildren<QShortcut*>())
        claim(shortcut->key(), "a shortcut of " + shortcut->parent()->objectName());

    // The editor's own items, and the export that its toolbar shares with the File menu.
    std::set<std::vector<QString>> catalogued;
    // The rows of the shortcuts window are stored as lists of key caps, so keyCaps below has to
    // give the same caps in the same order to find a match.
    for (const ShortcutSection& section : shortcutCatalog()) {
        for (const Shortcut& row : section.shortcuts)
            catalogued.insert(row.keys);
    }
    for (std::size_t index = 0; index < static_cast<std::size_t>(EditorAction::count); ++index) {
        QAction* item = fixture.commands().action(static_cast<EditorAction>(index));
        // The first key is the one the menus show (Zoom In also answers Ctrl++).
        if (!item->shortcut().isEmpty()) {
            EXPECT_TRUE(catalogued.contains(keyCaps(item->shortcut()))) << item->text().toStdString();
        }
    }
}

TEST(EditorCommands, ExportButtonAsksForTheVisibleScenesAndConnectAIHangsFromTheToolbar)
{
    CommandsFixture fixture;
    auto hidden = fixture.document->addScene();
    // The second scene is hidden, so the request must name the first one alone. With both visible,
    // the test could not tell visible scenes from all scenes.
    hidden->isVisible.set(false);
    test::drainEvents();
    QToolButton* button = fixture.window->toolbar()->exportButton();
    EXPECT_EQ(button->text(), "Export…");
    EXPECT_EQ(button->toolTip().contains("Pick scenes and modes to export as PNGs into a folder"), true);
    QTest::mouseClick(button, Qt::LeftButton);
    // The click leaves a request behind and writes no file, so the test can read what would be
    // exported.
    const auto& request = fixture.window->exportController().request.get();
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->sceneIDs, (std::unordered_set<UUID> { fixture.firstScene().id }));
    // Withdraws the request before the next button is clicked, so that no export is still being
    // asked for.
    fixture.window->exportController().request.set(std::nullopt);

    QTest::mouseClick(fixture.window->toolbar()->connectAIButton(), Qt::LeftButton);
    // Asserted before it is used, because a click that opened nothing may leave no popover to look
    // at.
    ASSERT_TRUE(fixture.window->connectAIPopover());
    EXPECT_TRUE(fixture.window->connectAIPopover()->isVisible());
    fixture.window->connectAIPopover()->close();
}
