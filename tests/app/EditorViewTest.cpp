/*
 * Checks the editor inside a real project window that is shown on screen, since column widths and
 * visibility need a layout that has taken place. Tests put widgets into its places, switch its
 * mode and count its signals with spies, then read what became visible. The last two go on through
 * the window to the sheet for a new collection, and through the sidebar to the question before a
 * deletion.
 */
#include "app/EditorView.h"
#include "app/ProjectWindow.h"
#include "canvas/CanvasCamera.h"
#include "canvas/CanvasView.h"
#include "dataui/CollectionListView.h"
#include "dataui/NewCollectionSheet.h"
#include "inspector/InspectorView.h"
#include "model/MockupDocument.h"
#include "persistence/TolvoFile.h"
#include "sidebar/SidebarView.h"
#include "sidebar/TreeRow.h"
#include "ui/ScriptedDialogs.h"
#include "support/TestSupport.h"

#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>

#include <gtest/gtest.h>

using namespace tolvo;

namespace {

// A shown untitled project window, wide enough for all three columns.
std::unique_ptr<ProjectWindow> shownEditorWindow()
{
    auto window = std::make_unique<ProjectWindow>(std::make_shared<TolvoFile>());
    // The unique_ptr owns the window, so closing it must not delete it as well.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->resize(1400, 900);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
}

} // namespace

TEST(EditorView, ColumnsStartAtTheirIdealWidthsWithinTheirLimits)
{
    auto window = shownEditorWindow();
    EditorView* editor = window->editor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(window->centralWidget(), editor);
    EXPECT_EQ(editor->sidebarColumn()->width(), EditorView::sidebarIdealWidth);
    EXPECT_EQ(editor->inspectorColumn()->width(), EditorView::inspectorIdealWidth);
    EXPECT_EQ(editor->sidebarColumn()->minimumWidth(), 256);
    EXPECT_EQ(editor->sidebarColumn()->maximumWidth(), 360);
    EXPECT_EQ(editor->inspectorColumn()->minimumWidth(), 290);
    EXPECT_EQ(editor->inspectorColumn()->maximumWidth(), 380);
    // The detail column takes what the others leave: in an editor 1400 wide that is 1400 - 270 -
    // 300 - 2 = 828.
    EXPECT_EQ(editor->detailColumn()->width(), editor->width() - 270 - 300 - 2);
    EXPECT_TRUE(dynamic_cast<InspectorView*>(editor->inspector(EditorMode::scenes)));
    EXPECT_TRUE(editor->inspector(EditorMode::scenes)->isVisible());
}

TEST(EditorView, DataModeShowsTheCollectionEditorAndKeepsTheCamera)
{
    auto window = shownEditorWindow();
    EditorView* editor = window->editor();
    auto* collections = new QWidget;
    auto* dataInspector = new QWidget;
    auto* modesInspector = new QWidget;
    editor->setCollectionEditor(collections);
    editor->setInspector(EditorMode::data, dataInspector);
    editor->setInspector(EditorMode::modes, modesInspector);
    QSignalSpy modes(editor, &EditorView::modeChanged);

    CanvasCamera& camera = window->camera();
    camera.setZoom(0.6);
    camera.setOffset({ 120, -40 });
    CanvasView* canvas = editor->canvas();

    editor->setMode(EditorMode::data);
    EXPECT_TRUE(collections->isVisible());
    EXPECT_FALSE(canvas->isVisible());
    EXPECT_TRUE(dataInspector->isVisible());
    EXPECT_FALSE(editor->inspector(EditorMode::scenes)->isVisible());

    editor->setMode(EditorMode::modes);
    EXPECT_TRUE(canvas->isVisible());
    EXPECT_TRUE(modesInspector->isVisible());

    editor->setMode(EditorMode::scenes);
    // The repeated call must not signal: data, modes and the first return to scenes make the three
    // changes.
    editor->setMode(EditorMode::scenes);
    EXPECT_EQ(modes.count(), 3);
    // The same pointer shows that the canvas was hidden and shown again, not rebuilt.
    EXPECT_EQ(editor->canvas(), canvas);
    EXPECT_DOUBLE_EQ(camera.zoom(), 0.6);
    EXPECT_EQ(camera.offset(), (Point { 120, -40 }));
    EXPECT_TRUE(canvas->isVisible());
}

TEST(EditorView, PlacesReplaceWhatTheyHeldAndTheInspectorHides)
{
    auto window = shownEditorWindow();
    EditorView* editor = window->editor();
    QPointer<QWidget> first = new QWidget;
    editor->setSidebar(first);
    EXPECT_TRUE(first->isVisible());
    auto* second = new QWidget;
    editor->setSidebar(second);
    // Nothing drains events before this, so the replaced sidebar has to be deleted within the call
    // itself.
    EXPECT_FALSE(first);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(editor->sidebar(), second);

    QSignalSpy shows(editor, &EditorView::showsInspectorChanged);
    editor->setShowsInspector(false);
    test::drainEvents();
    EXPECT_FALSE(editor->inspectorColumn()->isVisible());
    // At the starting widths the column was 572 narrower than the editor, so it must gain more
    // than 2 to pass, which calls for the space the inspector gave up.
    EXPECT_GT(editor->detailColumn()->width(), editor->width() - 270 - 300);
    editor->setShowsInspector(true);
    EXPECT_TRUE(editor->inspectorColumn()->isVisible());
    EXPECT_EQ(shows.count(), 2);
}

TEST(EditorView, NewCollectionFromTheMenuShowsTheDataButFromTheButtonsKeepsTheMode)
{
    auto window = shownEditorWindow();
    EditorView* editor = window->editor();
    QSignalSpy asks(editor, &EditorView::newCollectionRequested);
    editor->requestNewCollection();
    EXPECT_EQ(editor->mode(), EditorMode::scenes);
    EXPECT_EQ(asks.count(), 1);
    // Both calls send the request, but this one also switches to the data mode.
    editor->openNewCollection();
    EXPECT_EQ(editor->mode(), EditorMode::data);
    EXPECT_EQ(asks.count(), 2);
}

TEST(EditorView, TheWindowOpensOneNewCollectionSheetAndEscapeClosesIt)
{
    auto window = shownEditorWindow();
    window->editor()->openNewCollection();
    // The sheet from the first request is still open, so this one must not add another.
    window->editor()->requestNewCollection();
    test::drainEvents();
    const QList<NewCollectionSheet*> sheets = window->findChildren<NewCollectionSheet*>();
    ASSERT_EQ(sheets.size(), 1);
    QPointer<NewCollectionSheet> sheet = sheets.front();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    QTest::keyClick(sheet->nameField(), Qt::Key_Escape);
    test::drainEvents();
    // Draining can leave deferred deletions waiting, so they are sent here before the pointer is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(sheet);
    EXPECT_TRUE(window->document()->collections.get().empty());
}

TEST(EditorView, TheDataTabListsTheCollectionsAndHandsDeletionToTheSidebar)
{
    // Declared before the window so that it outlives it and can take the question the deletion
    // asks.
    ScriptedDialogs dialogs;
    auto window = shownEditorWindow();
    auto collection = window->document()->addCollection("Titles", DataCollection::defaultFields());
    window->editor()->setMode(EditorMode::data);
    test::drainEvents();
    auto* sidebar = static_cast<SidebarView*>(window->editor()->sidebar());
    auto* list = qobject_cast<CollectionListView*>(sidebar->list());
    ASSERT_TRUE(list);
    // Brings the list up to date at once, so that the new collection has a row to open a menu on.
    list->refreshNow();
    QMenu* menu = list->row(collection->id)->openContextMenu(QPoint(40, 13));
    // Delete is the last action. Triggering it directly does not close the menu, so that is done
    // by hand.
    menu->actions().back()->trigger();
    menu->close();
    test::drainEvents();
    ASSERT_TRUE(dialogs.hasPending());
    EXPECT_EQ(dialogs.pending().messageRequest.text, "Delete “Titles”?");
    // Answer 0 confirms; the collection must be gone right after it, with no events drained in
    // between.
    dialogs.answerMessage({ 0 });
    EXPECT_TRUE(window->document()->collections.get().empty());
}
