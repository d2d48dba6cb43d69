#include "ProjectWindowDriving.h"
#include "app/DocumentController.h"
#include "app/EditorView.h"
#include "app/ProjectWindow.h"
#include "dataui/CollectionEditorView.h"
#include "dataui/CollectionListView.h"
#include "dataui/CollectionRowsDragDrop.h"
#include "dataui/CollectionRowsView.h"
#include "dataui/CollectionTable.h"
#include "dataui/CollectionTableHeader.h"
#include "dataui/CollectionTableModel.h"
#include "dataui/DataInspectorView.h"
#include "dataui/FieldRow.h"
#include "dataui/FieldsSection.h"
#include "dataui/NewCollectionSheet.h"
#include "model/MockupDocument.h"
#include "persistence/DocumentSnapshot.h"
#include "persistence/TolvoPackage.h"
#include "platform/document/PackageWriter.h"
#include "platform/document/UndoManager.h"
#include "sidebar/SidebarBottomBar.h"
#include "sidebar/SidebarView.h"
#include "sidebar/TreeRow.h"
#include "support/TestSupport.h"
#include "ui/PanelIconButton.h"
#include "ui/PanelTabs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDrag>
#include <QDropEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using namespace tolvo;
namespace fs = std::filesystem;

namespace {

// A scene and an "FR" collection whose two titles are a translation waiting to be merged; the
// only mode is "EN".
void writeDataProject(const fs::path& path)
{
    MockupDocument document(MockupDocument::SceneList { std::make_shared<MockupScene>("Hero", Point { 0, 0 }) });
    document.modes->renameMode(document.modes->baseMode().id, "EN");
    auto french = document.addCollection("FR", { DataField { UUID(), "title", DataFieldType::text, true } });
    french->insertRow(DataRow { UUID(), {} });
    const UUID title = french->fields.peek()[0].id;
    french->setValue(DataValue::text("Partager"), french->rows.peek()[0].id, title);
    french->setValue(DataValue::text("Planifier"), french->rows.peek()[1].id, title);
    document.selectedCollectionID.set(std::nullopt);
    document.selectedRowIDs.set({});
    writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);
}

// Drives the data mode of one project window with events, as a user does.
struct DataDriver {
    explicit DataDriver(ProjectWindow& window)
        : window(window)
    {
        CollectionRowsDragDrop::setDragStarter([this](CollectionRowsView&, QDrag* drag) { carried.reset(drag); });
    }
    ~DataDriver() { CollectionRowsDragDrop::setDragStarter({}); }

    CollectionTable* table() const
    {
        auto* editor = window.findChild<CollectionEditorView*>();
        return editor ? editor->table() : nullptr;
    }
    CollectionRowsView& rows() const { return *table()->rows(); }
    QPoint cell(int row, int column) const
    {
        return rows().visualRect(table()->model().index(row, column)).center();
    }
    FieldsSection* fields() const
    {
        auto* inspector = qobject_cast<DataInspectorView*>(window.editor()->inspector(EditorMode::data));
        return inspector ? inspector->fieldsSection() : nullptr;
    }
    // A visible dialog of the window of that type, once one shows.
    template <typename Dialog> Dialog* dialog() const
    {
        Dialog* found = nullptr;
        test::spinUntil([&] {
            for (Dialog* candidate : window.findChildren<Dialog*>()) {
                if (candidate->isVisible())
                    found = candidate;
            }
            return found != nullptr;
        });
        return found;
    }
    // Clicks the button of that title in the question on screen.
    void answer(const QString& title)
    {
        auto* question = dialog<QMessageBox>();
        ASSERT_TRUE(question);
        for (QAbstractButton* button : question->buttons()) {
            if (button->text() == title) {
                click(button);
                ASSERT_TRUE(test::reactivateProjectWindow(window));
                return;
            }
        }
        FAIL() << "no button " << title.toStdString() << " in " << question->text().toStdString();
    }
    static void click(QWidget* widget, QPoint at = {})
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
        test::drainEvents();
    }
    // Clicks the item of that title in the menu on screen; a submenu is opened from the keyboard,
    // walking down to its item and pressing Right.
    static void chooseFromOpenMenu(const QString& title)
    {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        for (QAction* action : menu->actions()) {
            if (action->text() != title)
                continue;
            if (!action->menu()) {
                click(menu, menu->actionGeometry(action).center());
                return;
            }
            for (int steps = 0; menu->activeAction() != action && steps < menu->actions().size(); ++steps)
                QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Right);
            test::drainEvents();
            ASSERT_EQ(QApplication::activePopupWidget(), action->menu());
            return;
        }
        FAIL() << "no menu item " << title.toStdString();
    }
    // Double-clicks a cell, types into its editor and leaves it with a key: Escape closes the
    // editor, Tab goes on to edit the next cell.
    void typeIntoCell(int row, int column, const QString& text, Qt::Key leaveWith = Qt::Key_Escape)
    {
        // A double click as the system delivers it: press, release, double click, release.
        QWidget* viewport = rows().viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, cell(row, column));
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, cell(row, column));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, cell(row, column));
        test::drainEvents();
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && editor != &rows());
        typeIntoEditor(text, leaveWith);
    }
    void typeIntoEditor(const QString& text, Qt::Key leaveWith = Qt::Key_Escape)
    {
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && editor != &rows());
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, leaveWith);
        test::drainEvents();
    }
    // Drops `data` at a point of the rows, as the end of a drag does.
    bool drop(const QMimeData& data, QPoint at, Qt::DropAction action)
    {
        QWidget* viewport = rows().viewport();
        QDragEnterEvent enter(at, action, &data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, action, &data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
        QDropEvent dropped(QPointF(at), action, &data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &dropped);
        test::drainEvents();
        return dropped.isAccepted();
    }
    // Presses on a row's number and moves past the drag distance: the row is carried.
    void pickUpRow(int row)
    {
        QWidget* viewport = rows().viewport();
        const QPoint from = cell(row, 0);
        const QPoint to = from + QPoint(0, QApplication::startDragDistance() + 6);
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        for (int i = 0; i < 2; ++i) {
            QMouseEvent move(QEvent::MouseMove, QPointF(to), viewport->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    }

    ProjectWindow& window;
    std::unique_ptr<QDrag> carried;
};

std::vector<std::string> collectionNames(const MockupDocument& document)
{
    std::vector<std::string> names;
    for (const auto& collection : document.collections.get())
        names.push_back(collection->name.get());
    return names;
}

// The "title" of every row of the document's last collection in a mode: the mode's own value,
// empty when it has none.
std::vector<std::string> rowTitles(const MockupDocument& document, std::string_view modeName)
{
    const DataCollection& collection = *document.collections.get().back();
    const UUID field = collection.fields.peek()[0].id;
    const UUID mode = document.modes->modeNamed(modeName)->id;
    std::vector<std::string> texts;
    for (const DataRow& row : collection.rows.get()) {
        const DataValue value = collection.value(row.id, field, mode);
        texts.push_back(value.asText() ? *value.asText() : std::string());
    }
    return texts;
}

} // namespace

// A user makes a collection in the sheet, fills it, drops a picture in, reorders, retypes a
// field, translates in a new mode, merges a translated collection in, deletes a row, undoes and
// redoes that (and then every step), saves, and the reopened project holds exactly what was left.
TEST(DataEndToEnd, ACollectionMadeFilledTranslatedAndMergedIsSavedAsLeft)
{
    QCursor::setPos(QPoint(5000, 5000));
    test::TemporaryDirectory temp;
    const fs::path path = temp.path() / "Trips.tolvo";
    writeDataProject(path);
    const fs::path picture = temp.path() / "Share.png";
    QImage image(60, 120, QImage::Format_RGB32);
    image.fill(QColor(40, 160, 90));
    ASSERT_TRUE(image.save(QString::fromStdString(picture.string()), "PNG"));

    DocumentController controller;
    QPointer<ProjectWindow> window = test::openActiveProjectWindow(controller, path);
    ASSERT_TRUE(window);
    MockupDocument& document = *window->document();
    DataDriver data(*window);
    const DocumentRecord opened = makeRecord(document);

    // The Data tab: the list shows "FR".
    auto* sidebar = window->findChild<SidebarView*>();
    DataDriver::click(sidebar->tabs()->tabButton(1));
    ASSERT_EQ(window->editor()->mode(), EditorMode::data);
    auto* list = window->findChild<CollectionListView*>();
    ASSERT_TRUE(list && list->isVisible());
    const UUID frenchID = document.collections.get().front()->id;
    ASSERT_TRUE(list->row(frenchID));

    // "+" opens the sheet; the default fields stay, Return creates "Screens".
    DataDriver::click(sidebar->bottomBar()->addButton());
    auto* sheet = data.dialog<NewCollectionSheet>();
    ASSERT_TRUE(sheet);
    QTest::keyClick(sheet->nameField(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(sheet->nameField(), "Screens");
    QTest::keyClick(sheet->nameField(), Qt::Key_Return);
    test::drainEvents();
    ASSERT_EQ(collectionNames(document), (std::vector<std::string> { "FR", "Screens" }));
    ASSERT_TRUE(test::reactivateProjectWindow(*window));
    ASSERT_TRUE(data.table());
    DataCollection* screens = document.collections.get()[1].get();
    const UUID screensID = screens->id;
    ASSERT_EQ(data.table()->collectionID(), screensID);
    ASSERT_EQ(screens->fields.peek().size(), 3u);
    const UUID excerptField = screens->fields.peek()[1].id;
    const UUID shotField = screens->fields.peek()[2].id;
    ASSERT_EQ(screens->fields.peek()[2].type, DataFieldType::image);
    ASSERT_TRUE(test::historySettled(*window));

    // Two more rows from "Add Row", then typed into: titles and one excerpt.
    DataDriver::click(data.table()->header()->addRowButton());
    DataDriver::click(data.table()->header()->addRowButton());
    ASSERT_EQ(screens->rows.get().size(), 3u);
    data.typeIntoCell(0, 1, "Plan trips", Qt::Key_Tab);
    data.typeIntoEditor("Every stop in one place");
    data.typeIntoCell(1, 1, "Sync");
    data.typeIntoCell(2, 1, "Share");
    EXPECT_EQ(rowTitles(document, "EN"), (std::vector<std::string> { "Plan trips", "Sync", "Share" }));
    const UUID planRow = screens->rows.get()[0].id;
    const DataValue excerptText = screens->value(planRow, excerptField);
    ASSERT_TRUE(excerptText.asText());
    EXPECT_EQ(*excerptText.asText(), "Every stop in one place");
    ASSERT_TRUE(test::historySettled(*window));

    // A picture file dropped on the third row's screenshot cell.
    const UUID shareRow = screens->rows.get()[2].id;
    QMimeData files;
    files.setUrls({ QUrl::fromLocalFile(QString::fromStdString(picture.string())) });
    EXPECT_TRUE(data.drop(files, data.cell(2, 3), Qt::CopyAction));
    const std::optional<UUID> shot = screens->value(shareRow, shotField).imageID();
    ASSERT_TRUE(shot);
    ASSERT_TRUE(document.assetArchive.contains(*shot));
    EXPECT_EQ(document.assetArchive.at(*shot).image->width, 60);
    ASSERT_TRUE(test::historySettled(*window));

    // "Share" dragged above the first row.
    data.pickUpRow(2);
    ASSERT_TRUE(data.carried);
    const QRect top = data.rows().visualRect(data.table()->model().index(0, 1));
    EXPECT_TRUE(data.drop(*data.carried->mimeData(), top.topLeft() + QPoint(20, 3), Qt::MoveAction));
    EXPECT_EQ(rowTitles(document, "EN"), (std::vector<std::string> { "Share", "Plan trips", "Sync" }));
    ASSERT_TRUE(test::historySettled(*window));

    // The excerpt, which holds a text, becomes an image field once the user agrees.
    ASSERT_TRUE(data.fields());
    FieldRow* excerpt = data.fields()->rows()[1];
    EXPECT_EQ(excerpt->typeButton()->width(), 18);
    DataDriver::click(excerpt->typeButton());
    DataDriver::chooseFromOpenMenu("Image");
    ASSERT_TRUE(data.dialog<QMessageBox>());
    EXPECT_EQ(data.dialog<QMessageBox>()->text(), "Change “excerpt” to Image?");
    data.answer("Change to Image");
    EXPECT_EQ(screens->field(excerptField)->type, DataFieldType::image);
    EXPECT_TRUE(screens->value(planRow, excerptField).isEmpty());
    ASSERT_TRUE(test::historySettled(*window));

    // "Add Mode" in the header makes an empty "DE"; the cell shows EN greyed until typed into.
    DataDriver::click(data.table()->header()->addModeButton());
    auto* prompt = data.dialog<QDialog>();
    ASSERT_TRUE(prompt);
    QTest::keyClicks(prompt->findChild<QLineEdit*>(), "DE");
    QPushButton* empty = nullptr;
    for (QPushButton* button : prompt->findChildren<QPushButton*>()) {
        if (button->text() == "Empty")
            empty = button;
    }
    ASSERT_TRUE(empty);
    DataDriver::click(empty);
    ASSERT_TRUE(test::reactivateProjectWindow(*window));
    ASSERT_EQ(test::modeNamesOf(document), (std::vector<std::string> { "EN", "DE" }));
    EXPECT_EQ(document.modes->activeMode().name, "DE");
    const QModelIndex planTitle = data.table()->model().index(1, 1);
    EXPECT_EQ(planTitle.data().toString(), "");
    EXPECT_EQ(planTitle.data(CollectionTableModel::placeholderRole).toString(), "Plan trips");
    data.typeIntoCell(1, 1, "Reisen planen");
    EXPECT_EQ(rowTitles(document, "DE"), (std::vector<std::string> { "", "Reisen planen", "" }));
    EXPECT_EQ(rowTitles(document, "EN"), (std::vector<std::string> { "Share", "Plan trips", "Sync" }));
    ASSERT_TRUE(test::historySettled(*window));

    // "FR" merged into "Screens" from its row's menu: its titles become the FR mode by position.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(40, 13), list->row(frenchID)->mapToGlobal(QPoint(40, 13)));
    QApplication::sendEvent(list->row(frenchID), &menuEvent);
    DataDriver::chooseFromOpenMenu("Merge Into");
    DataDriver::chooseFromOpenMenu("Screens");
    ASSERT_TRUE(data.dialog<QMessageBox>());
    EXPECT_EQ(data.dialog<QMessageBox>()->text(), "Merge “FR” into “Screens”?");
    data.answer("Merge");
    ASSERT_EQ(collectionNames(document), (std::vector<std::string> { "Screens" }));
    ASSERT_EQ(test::modeNamesOf(document), (std::vector<std::string> { "EN", "DE", "FR" }));
    EXPECT_EQ(rowTitles(document, "FR"), (std::vector<std::string> { "Partager", "Planifier", "" }));
    EXPECT_EQ(document.selectedCollectionID.get(), screensID);
    ASSERT_TRUE(test::historySettled(*window));

    // "Sync" picked by its number and deleted with the Delete key; undo and redo.
    DataDriver::click(data.rows().viewport(), data.cell(2, 0));
    ASSERT_EQ(document.selectedRowIDs.get().size(), 1u);
    QTest::keyClick(&data.rows(), Qt::Key_Delete);
    test::drainEvents();
    EXPECT_EQ(rowTitles(document, "EN"), (std::vector<std::string> { "Share", "Plan trips" }));
    ASSERT_TRUE(test::historySettled(*window));
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    test::drainEvents();
    EXPECT_EQ(rowTitles(document, "EN"), (std::vector<std::string> { "Share", "Plan trips", "Sync" }));
    EXPECT_EQ(data.table()->model().rowCount(), 3);
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    test::drainEvents();
    EXPECT_EQ(rowTitles(document, "EN"), (std::vector<std::string> { "Share", "Plan trips" }));
    EXPECT_EQ(data.table()->model().rowCount(), 2);

    // Every step undone gives back the project as opened; all redone, the state left.
    const DocumentRecord left = makeRecord(document);
    while (window->undoManager()->canUndo()) {
        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
        test::drainEvents();
    }
    EXPECT_EQ(makeRecord(document), opened);
    EXPECT_EQ(collectionNames(document), (std::vector<std::string> { "FR" }));
    while (window->undoManager()->canRedo()) {
        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        test::drainEvents();
    }
    ASSERT_EQ(makeRecord(document), left);

    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    test::drainEvents();
    window->close();
    EXPECT_TRUE(test::spinUntil([&] { return window.isNull(); }));

    QPointer<ProjectWindow> reopened = controller.openDocument(path);
    ASSERT_TRUE(reopened);
    const MockupDocument& saved = *reopened->document();
    EXPECT_EQ(makeRecord(*reopened->document()), left);
    EXPECT_EQ(test::modeNamesOf(saved), (std::vector<std::string> { "EN", "DE", "FR" }));
    EXPECT_EQ(rowTitles(saved, "DE"), (std::vector<std::string> { "", "Reisen planen" }));
    const DataCollection& reread = *saved.collections.get().front();
    EXPECT_EQ(reread.field(excerptField)->type, DataFieldType::image);
    EXPECT_EQ(reread.value(shareRow, shotField).imageID(), shot);
    ASSERT_TRUE(saved.assetArchive.contains(*shot));
    EXPECT_EQ(saved.assetArchive.at(*shot).image->width, 60);
    reopened->close();
    test::drainEvents();
}
