/*
 * Drives one project window with mouse and keys through the life of a mode, checking the document
 * and the views after each step. The steps build on each other: the mode added as DE is renamed,
 * becomes the default and is the one left when EN goes. Undo and redo then act on that deletion.
 * The last state is recorded before the window closes and compared with the project read again
 * from disk.
 */
#include "ProjectWindowDriving.h"
#include "app/DocumentController.h"
#include "app/EditorToolbar.h"
#include "app/EditorView.h"
#include "app/ProjectWindow.h"
#include "dataui/ModeInspectorView.h"
#include "dataui/ModeList.h"
#include "dataui/ModeListView.h"
#include "dataui/ModeSwitcher.h"
#include "model/MockupDocument.h"
#include "model/TextLayer.h"
#include "persistence/DocumentSnapshot.h"
#include "persistence/TolvoPackage.h"
#include "platform/document/PackageWriter.h"
#include "platform/document/UndoManager.h"
#include "sidebar/SidebarView.h"
#include "support/TestSupport.h"
#include "ui/OneLineLabel.h"
#include "ui/PanelIconButton.h"
#include "ui/PanelTabs.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace tolvo;
namespace fs = std::filesystem;

namespace {

// Two scenes whose headlines show the "headline" cells of two rows of "Screens", in EN only.
void writeLinkedProject(const fs::path& path)
{
    // The two scenes stand in the same order as the texts and rows below, so index i means the
    // same pair throughout: scene 0 shows "Plan trips together", scene 1 "Sync on every device".
    MockupDocument document(MockupDocument::SceneList { std::make_shared<MockupScene>("Hero", Point { 0, 0 }),
        std::make_shared<MockupScene>("Sync", Point { 1500, 0 }) });
    document.modes->renameMode(document.modes->baseMode().id, "EN");
    auto screens = document.addCollection("Screens", { DataField { UUID(), "headline", DataFieldType::text, true } });
    const UUID field = screens->fields.peek()[0].id;
    const char* texts[] = { "Plan trips together", "Sync on every device" };
    for (std::size_t i = 0; i < 2; ++i) {
        // A new collection already has one row, which the first pass uses; only the second pass
        // has to insert one.
        if (i > 0)
            screens->insertRow(DataRow { UUID(), {} });
        const UUID row = screens->rows.peek()[i].id;
        screens->setValue(DataValue::text(texts[i]), row, field);
        MockupScene& scene = *document.scenes.peek()[i];
        auto headline = scene.makeTextLayer();
        headline->link.set(DataLink { screens->id, field, row });
        scene.insertLayer(SceneLayer(headline));
    }
    // Must come after the cells and links are set and before writing, so that the saved headlines
    // already carry the text of their cells.
    document.applyLinks();
    writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);
}

// Relies on the headline being the last layer of its scene, as `writeLinkedProject` inserts it,
// and on it being a text layer; the result is not checked for null.
std::string headlineText(const MockupDocument& document, std::size_t scene)
{
    return document.scenes.peek()[scene]->layers().back().textLayer()->content.get().text;
}

// Handles pending events before returning, so callers can check the outcome of the click on the
// next line.
void clickCentre(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    test::drainEvents();
}

} // namespace

// A user adds DE as a copy from the toolbar, renames it in the mode inspector, makes it the
// default, deletes EN with its values after confirming, undoes and redoes that, saves, and the
// reopened project holds exactly what was left.
TEST(ModeViewsEndToEnd, AddRenameMakeDefaultDeleteUndoRedoAndReopen)
{
    // Moves the pointer far off, so that it is unlikely to rest on a widget and cause hover
    // effects during the test.
    QCursor::setPos(QPoint(5000, 5000));
    test::TemporaryDirectory temp;
    const fs::path path = temp.path() / "Trips.tolvo";
    writeLinkedProject(path);

    DocumentController controller;
    QPointer<ProjectWindow> window = test::openActiveProjectWindow(controller, path);
    ASSERT_TRUE(window);
    // This reference is for the first window only and must not be used once that window is closed;
    // the reopened project is reached through its own window.
    MockupDocument& document = *window->document();
    auto* switcher = qobject_cast<ModeSwitcher*>(window->findChild<EditorToolbar*>()->modeSwitcher());
    ASSERT_TRUE(switcher);
    EXPECT_EQ(switcher->accessibleName(), "Mode: EN");

    // "Add Mode…" from the switcher's list; Return in the prompt takes "Copy of EN".
    clickCentre(switcher);
    ASSERT_TRUE(switcher->list());
    clickCentre(switcher->list()->addButton());
    EXPECT_FALSE(switcher->isOpen());
    auto* prompt = window->findChild<QDialog*>();
    ASSERT_TRUE(prompt && prompt->isVisible());
    QLineEdit* promptField = prompt->findChild<QLineEdit*>();
    ASSERT_TRUE(promptField);
    // The name must come out as exactly "DE", so the typing has to replace whatever the prompt's
    // field held.
    QTest::keyClicks(promptField, "DE");
    QTest::keyClick(promptField, Qt::Key_Return);
    test::drainEvents();
    EXPECT_EQ(test::modeNamesOf(document), (std::vector<std::string> { "EN", "DE" }));
    EXPECT_EQ(document.modes->activeMode().name, "DE");
    EXPECT_EQ(switcher->accessibleName(), "Mode: DE");
    EXPECT_EQ(headlineText(document, 0), "Plan trips together");
    // Checked after each edit, before the next begins. The single Ctrl+Z further down has to take
    // back the deletion alone, not an earlier edit along with it.
    ASSERT_TRUE(test::historySettled(*window));

    // The Modes tab: the mode list and the mode inspector.
    PanelTabsWidget* tabs = window->findChild<SidebarView*>()->tabs();
    // Tabs count from 0, so this is the third one; the next check proves that it is the Modes tab.
    clickCentre(tabs->tabButton(2));
    ASSERT_EQ(window->editor()->mode(), EditorMode::modes);
    auto* inspector = qobject_cast<ModeInspectorView*>(window->editor()->inspector(EditorMode::modes));
    ASSERT_TRUE(inspector && inspector->isVisible());
    auto* list = window->findChild<ModeListView*>();
    ASSERT_TRUE(list && list->isVisible());
    ASSERT_EQ(list->rows().size(), 2u);

    // Renamed in the inspector: Return commits, Tab leaves the field.
    QLineEdit* name = inspector->nameField();
    EXPECT_EQ(name->text(), "DE");
    QTest::mouseClick(name, Qt::LeftButton);
    // Selects the old name so that typing replaces it; otherwise the letters could be added to
    // "DE".
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, "Deutsch");
    QTest::keyClick(name, Qt::Key_Return);
    QTest::keyClick(name, Qt::Key_Tab);
    test::drainEvents();
    EXPECT_EQ(test::modeNamesOf(document), (std::vector<std::string> { "EN", "Deutsch" }));
    EXPECT_EQ(list->rows()[1]->title(), "Deutsch");
    ASSERT_TRUE(test::historySettled(*window));

    // Made the default: it moves to the top and keeps its texts.
    clickCentre(inspector->makeDefaultButton());
    // The default mode is the first in the list, so making "Deutsch" the default swaps the order.
    // It was active before and stays so, which is why the base mode now counts as active.
    EXPECT_EQ(test::modeNamesOf(document), (std::vector<std::string> { "Deutsch", "EN" }));
    EXPECT_TRUE(document.modes->isBaseModeActive());
    EXPECT_EQ(headlineText(document, 1), "Sync on every device");
    ASSERT_TRUE(test::historySettled(*window));

    // EN, picked in the list, holds values: deleting it asks first.
    const UUID en = document.modes->modes.get()[1].id;
    // Clicks a fixed point near the row's left edge instead of its centre, so the spot does not
    // shift with the row's width.
    QTest::mouseClick(list->row(en), Qt::LeftButton, {}, QPoint(30, 14));
    test::drainEvents();
    EXPECT_EQ(document.modes->activeModeID.get(), en);
    ASSERT_TRUE(test::historySettled(*window));
    clickCentre(inspector->deleteButton());
    auto* question = window->findChild<QMessageBox*>();
    // Looks for the box anew on each round, since it may not exist or be visible right after the
    // click. The lambda assigns `question`, which therefore points to the visible box once the
    // wait succeeds.
    ASSERT_TRUE(test::spinUntil([&] { return (question = window->findChild<QMessageBox*>()) && question->isVisible(); }));
    EXPECT_EQ(question->text(), "Delete “EN”?");
    QAbstractButton* confirm = nullptr;
    // Finds the button by its text, so the test does not depend on button order; a changed caption
    // leaves `confirm` null and stops the test.
    for (QAbstractButton* button : question->buttons()) {
        if (button->text() == "Delete Mode")
            confirm = button;
    }
    ASSERT_TRUE(confirm);
    clickCentre(confirm);
    EXPECT_EQ(test::modeNamesOf(document), (std::vector<std::string> { "Deutsch" }));
    // EN was the active mode when deleted, so the inspector has to move on to the remaining one.
    // With a single mode left, its delete button is hidden.
    EXPECT_EQ(inspector->nameField()->text(), "Deutsch");
    EXPECT_FALSE(inspector->deleteButton()->isVisible());
    ASSERT_TRUE(test::historySettled(*window));

    // Undo brings EN back, redo takes it again.
    ASSERT_TRUE(test::reactivateProjectWindow(*window));
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    test::drainEvents();
    EXPECT_EQ(test::modeNamesOf(document), (std::vector<std::string> { "Deutsch", "EN" }));
    EXPECT_EQ(list->rows().size(), 2u);
    EXPECT_TRUE(window->undoManager()->canRedo());
    // Ctrl+Shift+Z is redo. One press must remove EN again and bring the switcher and headline
    // back in line with "Deutsch".
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    test::drainEvents();
    EXPECT_EQ(test::modeNamesOf(document), (std::vector<std::string> { "Deutsch" }));
    EXPECT_EQ(switcher->accessibleName(), "Mode: Deutsch");
    EXPECT_EQ(headlineText(document, 0), "Plan trips together");

    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    test::drainEvents();
    // Recorded while the window is still open, because `document` refers to the document of the
    // window about to close.
    const DocumentRecord left = makeRecord(document);
    window->close();
    // Waits until the first window is really gone, so the second open cannot be answered with it
    // and has to read the saved project.
    EXPECT_TRUE(test::spinUntil([&] { return window.isNull(); }));

    QPointer<ProjectWindow> reopened = controller.openDocument(path);
    ASSERT_TRUE(reopened);
    // Compares whole records, so a difference in any recorded part fails, not just in the mode
    // names and headline checked next.
    EXPECT_EQ(makeRecord(*reopened->document()), left);
    EXPECT_EQ(test::modeNamesOf(*reopened->document()), (std::vector<std::string> { "Deutsch" }));
    EXPECT_EQ(headlineText(*reopened->document(), 1), "Sync on every device");
    reopened->close();
    test::drainEvents();
}
