/*
 * Drives a project window's sidebar through synthetic mouse, key, drag and context menu events,
 * and checks the document model after each edit. The project is first written to a temporary
 * package, then opened, edited, saved and closed. The result is checked twice, in the saved JSON
 * and in a reopened window. The steps build on each other: scene order, selection and layer
 * positions left by one are what the next expects. Scenes and layers are therefore followed by ID,
 * and events are drained after edits so that queued updates reach the model and the rows.
 */
#include "ProjectWindowDriving.h"
#include "app/DocumentController.h"
#include "app/EditorView.h"
#include "app/ProjectWindow.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "persistence/TolvoPackage.h"
#include "platform/document/PackageWriter.h"
#include "sidebar/SceneTreeAccessories.h"
#include "sidebar/SceneTreeDragDrop.h"
#include "sidebar/SceneTreeView.h"
#include "sidebar/SidebarBottomBar.h"
#include "sidebar/SidebarView.h"
#include "sidebar/TreeRow.h"
#include "sidebar/TreeToggleButton.h"
#include "support/TestSupport.h"
#include "ui/PanelTabs.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

using namespace tolvo;
namespace fs = std::filesystem;

namespace {

// Drives one project window's sidebar with events, as a user does.
struct SidebarDriver {
    // The sidebar is null when the window has none, so a test must check it before calling the
    // other helpers, which dereference it.
    explicit SidebarDriver(ProjectWindow& window)
        : sidebar(window.findChild<SidebarView*>())
    {
        // Takes the drag over instead of letting it run, so the test can deliver the enter and
        // drop events itself. The starter is shared by all trees, so only one driver can be in use
        // at a time.
        SceneTreeDragDrop::setDragStarter([this](QDrag* drag) { carried.reset(drag); });
    }
    // The starter captures this driver and must not outlive it.
    ~SidebarDriver() { SceneTreeDragDrop::setDragStarter({}); }

    SceneTreeView& tree() const { return *sidebar->sceneTree(); }
    TreeRow* row(const UUID& id) const { return tree().row(id); }
    // Sends the enter event directly, so the row reacts as if hovered although the real cursor is
    // elsewhere.
    void hover(const UUID& id) const
    {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), row(id)->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(row(id), &enter);
    }
    void click(QWidget* widget, QPoint at) const
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        test::drainEvents();
    }
    // Presses on a row, moves far enough to drag it, and drops it at `y` points into the row of
    // `target`.
    void dragRow(const UUID& id, const UUID& target, int y)
    {
        // The pointer travels from (60, 13) to (90, 22), 30 points across and 9 down, to count as
        // a drag and not a click.
        QTest::mousePress(row(id), Qt::LeftButton, {}, QPoint(60, 13));
        QMouseEvent move(QEvent::MouseMove, QPointF(90, 22), row(id)->mapToGlobal(QPointF(90, 22)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(row(id), &move);
        QTest::mouseRelease(row(id), Qt::LeftButton, {}, QPoint(90, 22));
        // A failed assertion leaves only this helper; the calling test goes on to its own checks.
        ASSERT_TRUE(carried);
        // The drop point is in the coordinates of the tree's content, which receives the events.
        // For a row whose top left is (0, 52), a `y` of 5 gives (40, 57).
        const QPoint at = row(target)->geometry().topLeft() + QPoint(40, y);
        QDragEnterEvent enter(at, Qt::MoveAction, carried->mimeData(), Qt::LeftButton, {});
        QApplication::sendEvent(tree().content(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::MoveAction, carried->mimeData(), Qt::LeftButton, {});
        QApplication::sendEvent(tree().content(), &drop);
        EXPECT_TRUE(drop.isAccepted());
        // Released only now, because both events above point to the mime data that the drag owns.
        carried.reset();
        test::drainEvents();
    }
    // Gives null when no menu opens or no action has this exact title. The action is returned
    // after its menu has closed, so trigger it before draining events, in case the menu is deleted
    // then.
    QAction* menuItem(const UUID& id, const QString& title) const
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(90, 13), row(id)->mapToGlobal(QPoint(90, 13)));
        QApplication::sendEvent(row(id), &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return nullptr;
        QAction* found = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->text() == title)
                found = action;
        }
        menu->close();
        return found;
    }

    SidebarView* sidebar;
    std::unique_ptr<QDrag> carried;
};

} // namespace

// A user renames, reorders, locks, hides, duplicates and deletes through the sidebar alone,
// saves, and the reopened project holds exactly that.
TEST(SidebarEndToEnd, EditsInTheSidebarAreSavedAndReopened)
{
    // Parks the real cursor far away, so that it does not hover a row by chance.
    QCursor::setPos(QPoint(5000, 5000));
    test::TemporaryDirectory temp;
    const fs::path path = temp.path() / "Launch.tolvo";
    {
        // This document lives only in this block; the window below has to load everything from the
        // package.
        MockupDocument document(MockupDocument::SceneList { std::make_shared<MockupScene>("Hero", Point { 0, 0 }),
            std::make_shared<MockupScene>("Widgets", Point { 1500, 0 }), std::make_shared<MockupScene>("Privacy", Point { 3000, 0 }) });
        MockupScene& hero = *document.scenes.get()[0];
        auto headline = hero.makeTextLayer();
        TextContent content = headline->content.get();
        content.text = "Plan trips";
        headline->content.set(content);
        hero.insertLayer(SceneLayer(headline));
        writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);
    }

    DocumentController controller;
    QPointer<ProjectWindow> window = test::openActiveProjectWindow(controller, path);
    ASSERT_TRUE(window);
    SidebarDriver driver(*window);
    // Checked before the first use of a row, since the driver's helpers would otherwise follow a
    // null pointer.
    ASSERT_TRUE(driver.sidebar && driver.sidebar->sceneTree());
    MockupDocument& document = *window->document();
    // IDs are copied out here because the drags below change the indexes, and the checks after
    // reopening still need them.
    const UUID hero = document.scenes.get()[0]->id;
    const UUID widgets = document.scenes.get()[1]->id;
    const UUID privacy = document.scenes.get()[2]->id;
    const UUID headline = document.scene(hero)->layers()[1].id();
    const UUID heroDevice = document.scene(hero)->layers()[0].id();

    // Rename "Widgets" by double-clicking its row.
    QTest::mouseDClick(driver.row(widgets), Qt::LeftButton, {}, QPoint(90, 13));
    QLineEdit* field = driver.row(widgets)->renameField();
    ASSERT_TRUE(field && field->hasFocus());
    // Selects the old name so that typing replaces it. The trailing space typed next is trimmed
    // when Return commits the name.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, "Home Screen ");
    QTest::keyClick(field, Qt::Key_Return);
    test::drainEvents();
    EXPECT_EQ(document.scene(widgets)->name.get(), "Home Screen");

    // Drag the headline into "Privacy", then "Privacy" to the top.
    driver.dragRow(headline, privacy, 5);
    EXPECT_EQ(document.scene(privacy)->layers().back().id(), headline);
    // The scene lands before "Hero", whereas the layer dropped at nearly the same height above
    // went inside its target. The order is now Privacy, Hero, Widgets' renamed scene.
    driver.dragRow(privacy, hero, 4);
    EXPECT_EQ(document.scenes.get()[0]->id, privacy);

    // Lock "Hero" and hide its device with the row toggles.
    driver.hover(hero);
    driver.click(static_cast<TreeRowTrailing*>(driver.row(hero)->trailing())->lockToggle(), QPoint(10, 10));
    EXPECT_TRUE(document.scene(hero)->isLocked.get());
    driver.hover(heroDevice);
    driver.click(static_cast<TreeRowTrailing*>(driver.row(heroDevice)->trailing())->visibilityToggle(), QPoint(10, 10));
    // The headline has moved out, so the device is the only layer left in "Hero", at index 0.
    EXPECT_FALSE(document.scene(hero)->layers()[0].model().isVisible.get());

    // Duplicate "Home Screen" from its menu, then delete the selected copy from the bar.
    QAction* duplicate = driver.menuItem(widgets, "Duplicate Scene");
    ASSERT_TRUE(duplicate);
    duplicate->trigger();
    test::drainEvents();
    ASSERT_EQ(document.scenes.get().size(), 4u);
    // The copy comes right after its original, which stood last at index 2.
    const UUID copy = document.scenes.get()[3]->id;
    // The bar deletes whatever is selected, so this makes sure that it will be the copy.
    EXPECT_TRUE(document.selectedSceneIDs.get().contains(copy));
    SidebarBottomBar* bar = driver.sidebar->bottomBar();
    ASSERT_TRUE(bar->deleteButton()->isEnabled());
    driver.click(bar->deleteButton(), QPoint(12, 11));
    EXPECT_EQ(document.scenes.get().size(), 3u);

    // The tabs and the window's mode follow each other.
    PanelTabsWidget* tabs = driver.sidebar->tabs();
    // Checks both directions: a click on the tab changes the editor's mode, then setting the mode
    // moves the tab back.
    QTest::mouseClick(tabs->tabButton(1), Qt::LeftButton, {}, tabs->tabButton(1)->rect().center());
    test::drainEvents();
    EXPECT_EQ(window->editor()->mode(), EditorMode::data);
    window->editor()->setMode(EditorMode::scenes);
    test::drainEvents();
    EXPECT_EQ(driver.sidebar->mode(), EditorMode::scenes);
    EXPECT_EQ(tabs->selectedIndex(), 0);

    // The result of save() converts to true on failure, so false means that the project was
    // written.
    ASSERT_FALSE(window->save());
    window->close();
    test::drainEvents();

    const nlohmann::json saved = test::savedDocumentJson(path);
    const nlohmann::json& scenes = saved.at("scenes");
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(scenes[0].at("name"), "Privacy");
    EXPECT_EQ(scenes[1].at("name"), "Hero");
    EXPECT_EQ(scenes[2].at("name"), "Home Screen");
    // A missing key reads as false here, so the check fails unless the lock was really saved.
    EXPECT_EQ(scenes[1].value("isLocked", false), true);
    // "Privacy" holds its own device and the headline dragged in; "Hero" is down to one layer.
    EXPECT_EQ(scenes[0].at("layers").size(), 2u);
    EXPECT_EQ(scenes[1].at("layers").size(), 1u);
    // Searches the layer's text so that the flag is found at any depth. dump() without an indent
    // writes no spaces, as the pattern requires.
    EXPECT_EQ(scenes[1].at("layers")[0].dump().find("\"isVisible\":false") != std::string::npos, true) << scenes[1].at("layers")[0].dump();

    // Reopened, the project shows the same.
    QPointer<ProjectWindow> reopened = controller.openDocument(path);
    ASSERT_TRUE(reopened);
    const MockupDocument& again = *reopened->document();
    ASSERT_EQ(again.scenes.get().size(), 3u);
    EXPECT_EQ(again.scenes.get()[0]->name.get(), "Privacy");
    // Compares with the ID from the first session, so layer identity has to survive saving and
    // loading.
    EXPECT_EQ(again.scenes.get()[0]->layers().back().id(), headline);
    EXPECT_TRUE(again.scenes.get()[1]->isLocked.get());
    EXPECT_FALSE(again.scenes.get()[1]->layers()[0].model().isVisible.get());
    reopened->close();
    test::drainEvents();
}
