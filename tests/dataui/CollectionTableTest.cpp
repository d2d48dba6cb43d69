#include "CollectionTableFixture.h"
#include "dataui/CollectionEditorView.h"
#include "dataui/CollectionRowActions.h"
#include "dataui/CollectionRowsDragDrop.h"
#include "dataui/CollectionRowsKeys.h"
#include "dataui/CollectionEmptyState.h"
#include "dataui/CollectionRowsView.h"
#include "dataui/CollectionTable.h"
#include "dataui/CollectionTableDelegate.h"
#include "dataui/CollectionTableHeader.h"
#include "dataui/CollectionTableLayout.h"
#include "dataui/CollectionTableModel.h"
#include "dataui/ModePicker.h"
#include "ui/ApplicationStyle.h"
#include "ui/EditCommandTarget.h"
#include "ui/OneLineLabel.h"
#include "ui/PanelIconButton.h"
#include "ui/PanelTextArea.h"
#include "ui/ScriptedDialogs.h"
#include "ui/TabularDigits.h"
#include "ui/TextStyle.h"
#include "ui/ManualAnimations.h"
#include "ui/FieldUndo.h"
#include "support/ScrollBarParts.h"
#include "ui/WindowTheme.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextEdit>
#include <QPointer>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <set>

using namespace tolvo;
using namespace tolvo::test;

namespace {

enum TableColumn { numberColumn = 0, titleColumn = 1, notesColumn = 2, shotColumn = 3 };

class CollectionTableTest : public testing::Test, public CollectionTableFixture {
protected:
    CollectionTableTest()
    {
        CollectionRowsDragDrop::setDragStarter([this](CollectionRowsView&, QDrag* drag) {
            rowDrag.reset(drag);
            dragged = drag->mimeData();
        });
        document->selectedRowIDs.set({});
        editor = std::make_unique<CollectionEditorView>(*document, [this] { ++newCollectionRequests; });
        editor->resize(1000, 600);
        editor->show();
        settle();
    }
    ~CollectionTableTest() override
    {
        editor.reset();
        CollectionRowsDragDrop::setDragStarter({});
    }

    CollectionTable& table() const { return *editor->table(); }
    CollectionRowsView& view() const { return *table().rows(); }
    CollectionTableModel& model() const { return table().model(); }
    QWidget* viewport() const { return view().viewport(); }
    QPoint cell(int row, int column, QPoint offset = {}) const
    {
        const QRect rect = view().visualRect(model().index(row, column));
        return (offset.isNull() ? rect.center() : rect.topLeft() + offset);
    }
    void click(int row, int column, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(viewport(), Qt::LeftButton, modifiers, cell(row, column));
        settle();
    }
    QLineEdit* openEditor() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    // Types each character into whatever has the focus then, as the keyboard does.
    void type(const QString& text)
    {
        for (const QChar ch : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(ch));
        settle();
    }
    void key(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
        settle();
    }
    // The menu a right click at the point opens, with its item titles.
    QMenu* contextMenu(QPoint at)
    {
        QTest::mousePress(viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(viewport(), Qt::RightButton, {}, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport()->mapToGlobal(at));
        QApplication::sendEvent(viewport(), &event);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    static QStringList titles(const QMenu& menu)
    {
        QStringList list;
        for (QAction* action : menu.actions())
            list << (action->isSeparator() ? QStringLiteral("—") : action->text());
        return list;
    }
    static void choose(QMenu* menu, const QString& title)
    {
        for (QAction* action : menu->actions()) {
            if (action->text() == title) {
                action->trigger();
                menu->close();
                return;
            }
        }
        ADD_FAILURE() << "no menu item " << title.toStdString();
    }
    std::vector<int> selectedViewRows() const
    {
        std::vector<int> list;
        for (const QModelIndex& index : view().selectionModel()->selectedRows())
            list.push_back(index.row());
        std::sort(list.begin(), list.end());
        return list;
    }
    // Starts dragging the row by pressing on its number and moving past the drag distance.
    void startRowDrag(int row)
    {
        const QPoint from = cell(row, numberColumn);
        QTest::mousePress(viewport(), Qt::LeftButton, {}, from);
        const QPoint to = from + QPoint(0, QApplication::startDragDistance() + 6);
        // The first move arms the drag, the next one past the distance starts it.
        for (int i = 0; i < 2; ++i) {
            QMouseEvent move(QEvent::MouseMove, QPointF(to), viewport()->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport(), &move);
        }
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, to);
    }
    bool dragAndDrop(const QMimeData& data, QPoint at, Qt::DropAction action = Qt::MoveAction)
    {
        dragEnter(data, at, action);
        dragMove(data, at, action);
        return dragDrop(data, at, action);
    }
    // The events of a drag over the rows, each answering whether the rows took it there.
    bool dragEnter(const QMimeData& data, QPoint at, Qt::DropAction action = Qt::CopyAction)
    {
        QDragEnterEvent enter(at, action, &data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport(), &enter);
        return enter.isAccepted();
    }
    bool dragMove(const QMimeData& data, QPoint at, Qt::DropAction action = Qt::CopyAction)
    {
        QDragMoveEvent move(at, action, &data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport(), &move);
        return move.isAccepted();
    }
    bool dragDrop(const QMimeData& data, QPoint at, Qt::DropAction action = Qt::CopyAction)
    {
        QDropEvent drop(QPointF(at), action, &data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport(), &drop);
        settle();
        return drop.isAccepted();
    }
    QModelIndex targetedCell() const { return view().tableDelegate().targetedCell(); }
    // Ends a case of a table: an open cell editor is left, and the document goes back to where it
    // was when the history held `steps` steps.
    void endCase(std::size_t steps)
    {
        if (QApplication::focusWidget() != &view())
            key(Qt::Key_Escape);
        while (undo->undoCount() > steps) {
            undo->undo();
            settle();
        }
    }
    static int distinctColors(const QImage& image)
    {
        std::set<QRgb> colors;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                colors.insert(image.pixel(x, y));
        }
        return int(colors.size());
    }
    static std::unique_ptr<QMimeData> files(const std::vector<std::string>& paths)
    {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const std::string& path : paths)
            urls << (path.starts_with("http") ? QUrl(QString::fromStdString(path)) : QUrl::fromLocalFile(QString::fromStdString(path)));
        data->setUrls(urls);
        return data;
    }

    ScriptedDialogs dialogs;
    std::unique_ptr<CollectionEditorView> editor;
    // The last drag of rows, and what it carries.
    std::unique_ptr<QDrag> rowDrag;
    QMimeData* dragged = nullptr;
    int newCollectionRequests = 0;
};

} // namespace

TEST_F(CollectionTableTest, EmptyStatesOfferANewCollectionAndATableIsBuiltPerCollection)
{
    ASSERT_TRUE(editor->table());
    EXPECT_FALSE(editor->emptyState()->isVisible());
    // Watched, not compared by address: a new table may be made where a deleted one stood.
    const QPointer<CollectionTable> first = editor->table();

    // Leaving a table is no choice of rows: the document's selection stays as it was.
    document->selectedRowIDs.set({ rows[1] });
    settle();
    document->selectedCollectionID.set(std::nullopt);
    settle();
    EXPECT_EQ(selection(), std::unordered_set<UUID> { rows[1] });
    EXPECT_FALSE(editor->table());
    ASSERT_TRUE(editor->emptyState()->isVisible());
    EXPECT_EQ(editor->emptyState()->titleLabel()->text(), "No Collection Selected");
    EXPECT_EQ(editor->emptyState()->descriptionLabel()->text(),
        "Collections hold texts and images, such as titles and screenshots for each language, that your scenes can use.");
    QTest::mouseClick(editor->emptyState()->newCollectionButton(), Qt::LeftButton);
    EXPECT_EQ(newCollectionRequests, 1);

    // An id that names no collection is no selection either.
    document->selectedCollectionID.set(UUID());
    settle();
    EXPECT_EQ(editor->emptyState()->titleLabel()->text(), "No Collection Selected");

    document->deleteCollection(texts->id);
    settle();
    EXPECT_EQ(editor->emptyState()->titleLabel()->text(), "No Collections");

    // Undo puts the collection back as a new object: a new table for it shows its rows.
    undo->undo();
    settle();
    document->selectedCollectionID.set(texts->id);
    settle();
    ASSERT_TRUE(editor->table());
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(model().rowCount(), 3);
}

TEST_F(CollectionTableTest, TheEmptyStatesButtonStandsSixteenPointsUnderTheDescriptionAtAnySize)
{
    document->selectedCollectionID.set(std::nullopt);
    settle();
    CollectionEmptyState& empty = *editor->emptyState();
    for (const QSize size : { QSize(1000, 600), QSize(700, 900), QSize(1400, 1000), QSize(420, 700) }) {
        editor->resize(size);
        settle();
        const QLabel& description = *empty.descriptionLabel();
        const int textBottom = description.geometry().top() + description.heightForWidth(description.width());
        EXPECT_EQ(empty.newCollectionButton()->geometry().top() - textBottom, 16) << size.width() << " × " << size.height();
        EXPECT_GE(description.height(), description.heightForWidth(description.width()));
    }
}

// First laid out narrow, as in a window that opens on a project with collections, the
// description wraps onto many lines; widened, it takes fewer and the button moves up again.
TEST(CollectionEmptyState, TheButtonComesBackUnderTheDescriptionWhenItNeedsFewerLines)
{
    QWidget window;
    window.resize(1400, 700);
    auto* empty = new CollectionEmptyState({}, &window);
    // From the description's last line, as its lines wrap at its width, to the button.
    auto gap = [&] {
        const QLabel& description = *empty->descriptionLabel();
        const QRect lines = description.fontMetrics().boundingRect(QRect(0, 0, description.width(), 2000),
            Qt::AlignHCenter | Qt::TextWordWrap, description.text());
        return empty->newCollectionButton()->geometry().top() - description.geometry().top() - lines.height();
    };
    empty->setGeometry(0, 0, 170, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return gap() == 16; })) << gap();
    const int narrowHeight = empty->descriptionLabel()->height();
    for (const int width : { 1000, 300, 1400 }) {
        empty->setGeometry(0, 0, width, 700);
        EXPECT_TRUE(QTest::qWaitFor([&] { return gap() == 16; })) << width << ": " << gap();
    }
    EXPECT_LT(empty->descriptionLabel()->height(), narrowHeight);
}

TEST_F(CollectionTableTest, TheHeaderNamesTheCollectionCountsItAndTitlesSharedColumnsInSeveralModes)
{
    CollectionTableHeader& header = *table().header();
    EXPECT_EQ(header.nameLabel()->text(), "Texts");
    EXPECT_EQ(header.summaryLabel()->text(), "3 rows · 3 fields · 2 modes");
    EXPECT_TRUE(header.modePicker()->isVisible());
    EXPECT_EQ(model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "#");
    EXPECT_EQ(model().headerData(titleColumn, Qt::Horizontal, Qt::DisplayRole).toString(), "title");
    EXPECT_EQ(model().headerData(shotColumn, Qt::Horizontal, Qt::DisplayRole).toString(), "shot (all modes)");
    EXPECT_TRUE(header.addRowButton()->toolTip().contains("Add a row (Ctrl+Enter)"));
    EXPECT_TRUE(header.addModeButton()->toolTip().contains("Add a mode, such as another language"));
    EXPECT_EQ(view().columnWidth(notesColumn), 280);
    EXPECT_EQ(view().columnWidth(titleColumn), 180);

    texts->name.set("Store Texts");
    document->removeMode(de);
    settle();
    EXPECT_EQ(header.nameLabel()->text(), "Store Texts");
    EXPECT_EQ(header.summaryLabel()->text(), "3 rows · 3 fields");
    EXPECT_FALSE(header.modePicker()->isVisible());
    EXPECT_EQ(model().headerData(shotColumn, Qt::Horizontal, Qt::DisplayRole).toString(), "shot");

    // "Add Mode" opens the prompt; adding a mode there brings the picker and the titles back.
    QTest::mouseClick(header.addModeButton(), Qt::LeftButton);
    EXPECT_TRUE(table().isAddingMode());
    ASSERT_TRUE(dialogs.hasPending());
    dialogs.answerChoice({ 1, "FR" });
    settle();
    EXPECT_FALSE(table().isAddingMode());
    EXPECT_EQ(document->modes->activeMode().name, "FR");
    EXPECT_EQ(header.summaryLabel()->text(), "3 rows · 3 fields · 2 modes");
    EXPECT_TRUE(header.modePicker()->isVisible());
    EXPECT_EQ(model().headerData(shotColumn, Qt::Horizontal, Qt::DisplayRole).toString(), "shot (all modes)");
}

TEST_F(CollectionTableTest, ALongNameOrFileNameIsShortenedAndNeverWidensTheEditor)
{
    // An unbroken 300-character name, a mode named as long, and a failed import of a file named
    // as long.
    texts->name.set(std::string(300, 'W'));
    document->modes->renameMode(de, std::string(300, 'D'));
    settle();
    ASSERT_TRUE(table().header()->modePicker()->isVisible());
    click(0, shotColumn);
    ASSERT_TRUE(dialogs.hasPending());
    dialogs.answerPath(QString::fromStdString(textFile(std::string(200, 'n') + ".png")));
    settle();
    CollectionTableHeader& header = *table().header();
    EXPECT_EQ(header.nameLabel()->text().size(), 300);
    EXPECT_LE(header.nameLabel()->geometry().right(), header.width());
    CollectionHeaderMessage* error = header.loadErrorLabel();
    ASSERT_TRUE(error->isVisible());
    EXPECT_EQ(error->text(), QString::fromStdString("“" + std::string(16, 'n') + "…" + std::string(11, 'n') + ".png” isn’t an image Tolvo can read."));
    // The name gives way to the message, which keeps the width for its two lines.
    EXPECT_LE(error->heightForWidth(error->width()), error->maximumHeight());
    EXPECT_LE(editor->minimumSizeHint().width(), 1000);
    EXPECT_EQ(editor->width(), 1000);
}

TEST_F(CollectionTableTest, AnImportErrorBesideALongModeNameCutsTheHeadersPartsInsteadOfWideningTheWindow)
{
    CollectionTableHeader& header = *table().header();
    const auto failImport = [&] {
        click(0, shotColumn);
        ASSERT_TRUE(dialogs.hasPending());
        dialogs.answerPath(QString::fromStdString(textFile("notes.png")));
        settle();
        ASSERT_TRUE(header.loadErrorLabel()->isVisible());
    };
    // The narrowest the editor goes with the error and a mode name of two words: the window's
    // width then.
    document->modes->renameMode(de, "Deutsch (Schweiz)");
    settle();
    failImport();
    const int least = editor->minimumSizeHint().width();
    editor->resize(least, 600);
    settle();
    ASSERT_EQ(editor->width(), least);

    std::string name = "Deutsch";
    while (name.size() < 300)
        name += " for customers in Switzerland and Austria";
    document->modes->renameMode(de, name.substr(0, 300));
    settle();
    failImport();
    EXPECT_EQ(editor->minimumSizeHint().width(), least);
    EXPECT_EQ(editor->width(), least);
    // Every part shows within the header, the picker's title cut.
    ModePicker& picker = *header.modePicker();
    EXPECT_TRUE(picker.isVisible());
    EXPECT_GE(picker.geometry().left(), header.loadErrorLabel()->geometry().right());
    EXPECT_LE(picker.geometry().right(), header.addModeButton()->geometry().left());
    EXPECT_LE(header.addRowButton()->geometry().right(), header.width());
    const QString shown = picker.shownText();
    EXPECT_TRUE(shown.size() > 2 && shown.endsWith("…") && picker.currentText().startsWith(shown.chopped(1))) << shown.toStdString();
}

TEST_F(CollectionTableTest, RowNumbersFromAThousandOnShowWhole)
{
    std::vector<DataRow> many;
    for (int i = 0; i < 1200; ++i)
        many.push_back(DataRow { UUID(), {} });
    current().rows.set(many);
    settle();
    const TabularDigits digits(textStyleFont(TextStyle::body));
    const int room = view().columnWidth(numberColumn) - 2 * CollectionTableLayout::cellHorizontalPadding;
    for (const QString& number : { QStringLiteral("1,000"), QStringLiteral("1,200") })
        EXPECT_EQ(digits.elided(number, room), number);
    // Dragging the column narrower stops where the numbers still show.
    view().horizontalHeader()->resizeSection(numberColumn, CollectionTableLayout::numberColumnMinimumWidth);
    EXPECT_EQ(digits.elided(QStringLiteral("1,200"), view().columnWidth(numberColumn) - 2 * CollectionTableLayout::cellHorizontalPadding), "1,200");
}

TEST_F(CollectionTableTest, AddRowGoesAfterTheSelectedRowByButtonAndByCtrlEnterAlsoWhileEditing)
{
    click(0, titleColumn);
    EXPECT_EQ(selection(), std::unordered_set<UUID> { rows[0] });
    QTest::mouseClick(table().header()->addRowButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(rowOrder().size(), 4u);
    const UUID added = rowOrder()[1];
    EXPECT_EQ(selection(), std::unordered_set<UUID> { added });
    EXPECT_EQ(selectedViewRows(), std::vector<int> { 1 });
    EXPECT_EQ(table().header()->summaryLabel()->text(), "4 rows · 3 fields · 2 modes");

    // Typing into the new row's title, then Ctrl+Enter: a row after it, the edit still open.
    view().setCurrentIndex(model().index(1, titleColumn));
    view().setFocus();
    type("Neu");
    QLineEdit* field = openEditor();
    ASSERT_TRUE(field);
    EXPECT_EQ(*texts->value(added, titleField, de).asText(), "Neu");
    key(Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(rowOrder().size(), 5u);
    EXPECT_EQ(rowOrder()[2], *selection().begin());
    EXPECT_EQ(openEditor(), field);
    EXPECT_EQ(field->text(), "Neu");
    type("e");
    EXPECT_EQ(*texts->value(added, titleField, de).asText(), "Neue");

    // With several rows selected the row goes to the end.
    document->selectedRowIDs.set({ rows[0], rows[1] });
    settle();
    view().setFocus();
    key(Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(rowOrder().size(), 6u);
    EXPECT_EQ(selection(), std::unordered_set<UUID> { rowOrder().back() });

    undo->undo();
    settle();
    EXPECT_EQ(rowOrder().size(), 5u);
    EXPECT_EQ(model().rowCount(), 5);
}

TEST_F(CollectionTableTest, TypingWritesEachKeystrokeInTheActiveModeAndTheEchoKeepsTheCaret)
{
    QSignalSpy resets(&model(), &QAbstractItemModel::modelReset);
    click(0, titleColumn);
    key(Qt::Key_F2);
    QLineEdit* field = openEditor();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "Hallo");
    key(Qt::Key_End);
    type("!");
    EXPECT_EQ(text(0, titleField, de), "Hallo!");
    EXPECT_EQ(text(0, titleField, en), "Hello");
    key(Qt::Key_Home);
    type("<");
    EXPECT_EQ(openEditor(), field);
    EXPECT_EQ(field->text(), "<Hallo!");
    EXPECT_EQ(field->cursorPosition(), 1);

    // A change from elsewhere reaches the open editor.
    texts->setValue(DataValue::text("Servus"), rows[0], titleField);
    settle();
    EXPECT_EQ(field->text(), "Servus");
    EXPECT_EQ(resets.count(), 0);

    key(Qt::Key_Escape);
    settle();
    // Each burst of edits is one undo step.
    undo->undo();
    settle();
    EXPECT_EQ(text(0, titleField, de), "<Hallo!");
    undo->undo();
    settle();
    EXPECT_EQ(text(0, titleField, de), "Hallo!");
    EXPECT_EQ(model().index(0, titleColumn).data().toString(), "Hallo!");
    undo->redo();
    settle();
    EXPECT_EQ(model().index(0, titleColumn).data().toString(), "<Hallo!");
}

TEST_F(CollectionTableTest, AnEmptyCellInAnotherModeShowsTheDefaultTextGreyedAndTypingGivesTheModeItsOwn)
{
    const QModelIndex only = model().index(1, titleColumn);
    EXPECT_EQ(only.data().toString(), "");
    EXPECT_EQ(only.data(CollectionTableModel::placeholderRole).toString(), "Only English");
    click(1, titleColumn);
    key(Qt::Key_F2);
    QLineEdit* field = openEditor();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->placeholderText(), "Only English");
    type("Nur Englisch");
    EXPECT_EQ(text(1, titleField, de), "Nur Englisch");
    EXPECT_EQ(text(1, titleField, en), "Only English");
    EXPECT_EQ(field->placeholderText(), "");
    key(Qt::Key_Escape);

    // The long-text column shows the same; a long text makes its row taller, up to three lines.
    const int oneLine = view().rowHeight(2);
    texts->setValue(DataValue::text("Erste\nZweite"), rows[2], notesField);
    settle();
    EXPECT_GT(view().rowHeight(2), oneLine);
    const int twoLines = view().rowHeight(2);
    texts->setValue(DataValue::text("1\n2\n3\n4\n5\n6"), rows[2], notesField);
    settle();
    EXPECT_GT(view().rowHeight(2), twoLines);
    EXPECT_EQ(view().rowHeight(1), oneLine);

    // A mode switch shows the other mode's values in place.
    show(en);
    settle();
    EXPECT_EQ(model().index(0, titleColumn).data().toString(), "Hello");
    EXPECT_EQ(view().rowHeight(2), oneLine);
}

TEST_F(CollectionTableTest, LongTextIsEditedInAGrowingAreaWhereReturnBreaksTheLine)
{
    const int oneLine = view().rowHeight(0);
    click(0, notesColumn);
    type("F");
    auto* area = qobject_cast<PanelTextArea*>(QApplication::focusWidget()->parentWidget());
    ASSERT_TRUE(area);
    EXPECT_EQ(area->maxLines(), 3);
    type("irst");
    key(Qt::Key_Return);
    type("second");
    EXPECT_EQ(text(0, notesField, de), "First\nsecond");
    EXPECT_EQ(text(0, notesField, en), "");
    EXPECT_EQ(area->text(), "First\nsecond");
    EXPECT_GT(view().rowHeight(0), oneLine);

    // An echo from elsewhere keeps the caret where the text allows; Escape ends the edit.
    current().setValue(DataValue::text("First\nsecond!"), rows[0], notesField);
    settle();
    EXPECT_EQ(area->text(), "First\nsecond!");
    EXPECT_EQ(area->editor()->textCursor().position(), 12);
    key(Qt::Key_Escape);
    EXPECT_FALSE(view().indexWidget(model().index(0, notesColumn)));
    EXPECT_TRUE(view().hasFocus());

    // An empty cell of another mode shows the default text as the area's placeholder.
    current().setValue(DataValue::text("Only in English"), rows[1], notesField, en);
    settle();
    click(1, notesColumn);
    key(Qt::Key_F2);
    area = qobject_cast<PanelTextArea*>(QApplication::focusWidget()->parentWidget());
    ASSERT_TRUE(area);
    EXPECT_EQ(area->editor()->placeholderText(), "Only in English");
    key(Qt::Key_Tab);
    EXPECT_FALSE(view().indexWidget(model().index(1, notesColumn)));
    EXPECT_EQ(text(1, notesField, de), "");

    // Clicking another cell ends the edit too.
    click(2, notesColumn);
    key(Qt::Key_F2);
    ASSERT_TRUE(view().indexWidget(model().index(2, notesColumn)));
    click(0, titleColumn);
    EXPECT_FALSE(view().indexWidget(model().index(2, notesColumn)));
}

TEST_F(CollectionTableTest, CellEditorsStepNoHistoryOfTheirOwnAndPasteNothingFromAClipboardWithoutText)
{
    current().setValue(DataValue::text("Erste Zeile\nZweite"), rows[2], notesField);
    settle();
    const struct {
        const char* name;
        int row, column;
        UUID field;
        std::string english;
    } cells[] = { { "text", 0, titleColumn, titleField, "Hello" }, { "long text", 2, notesColumn, notesField, "" } };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.name);
        const std::string shown = text(c.row, c.field, de);
        click(c.row, c.column);
        key(Qt::Key_F2);
        ASSERT_NE(QApplication::focusWidget(), &view());
        // Undo in the editor is the document's, never a step of the editor's own.
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(text(c.row, c.field, de), shown);
        EXPECT_TRUE(usesDocumentHistory(QApplication::focusWidget()));

        // To the end of the text, where a paste adds to it.
        key(Qt::Key_End, c.column == titleColumn ? Qt::NoModifier : Qt::ControlModifier);
        QGuiApplication::clipboard()->setMimeData(new QMimeData);
        key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(text(c.row, c.field, de), shown);
        auto* rich = new QMimeData;
        rich->setHtml("<b>Fett</b>");
        rich->setText("Fett");
        QGuiApplication::clipboard()->setMimeData(rich);
        key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(text(c.row, c.field, de), shown + "Fett");
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(text(c.row, c.field, de), shown + "Fett");
        EXPECT_EQ(text(c.row, c.field, en), c.english);
        key(Qt::Key_Escape);
    }
    QGuiApplication::clipboard()->clear();
}

TEST_F(CollectionTableTest, TheLongTextEditorShowsWholeLinesInsideItsRowWithThePanelsScrollBar)
{
    current().setValue(DataValue::text("One\nTwo\nThree\nFour\nFive"), rows[0], notesField);
    settle();
    click(0, notesColumn);
    key(Qt::Key_F2);
    auto* area = qobject_cast<PanelTextArea*>(QApplication::focusWidget()->parentWidget());
    ASSERT_TRUE(area);
    QTextEdit* editor = area->editor();
    const QRect row = view().visualRect(model().index(0, notesColumn));
    EXPECT_EQ(area->visibleLines(), 3);
    EXPECT_EQ(area->height(), area->sizeHint().height());
    EXPECT_TRUE(row.contains(area->geometry()));

    // Scrolled to the caret at the end, the area starts at a whole line, the third of five, and
    // shows nothing of the second.
    const QTextBlock third = editor->document()->findBlockByNumber(2);
    const QRectF thirdLine = editor->document()->documentLayout()->blockBoundingRect(third);
    EXPECT_EQ(editor->cursorRect().bottom() < editor->viewport()->height(), true);
    EXPECT_NEAR(editor->verticalScrollBar()->value(), thirdLine.top(), 1);
    for (QStyle::SubControl arrow : { QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine })
        EXPECT_TRUE(test::scrollBarPart(*editor->verticalScrollBar(), arrow).isEmpty());
}

TEST_F(CollectionTableTest, TheSelectionFollowsTheDocumentBothWaysAndSelectAllTakesEveryRow)
{
    click(0, numberColumn);
    click(2, numberColumn, Qt::ShiftModifier);
    EXPECT_EQ(selection(), (std::unordered_set<UUID> { rows[0], rows[1], rows[2] }));
    click(1, numberColumn, Qt::ControlModifier);
    EXPECT_EQ(selection(), (std::unordered_set<UUID> { rows[0], rows[2] }));

    document->selectedRowIDs.set({ rows[1] });
    settle();
    EXPECT_EQ(selectedViewRows(), std::vector<int> { 1 });

    // Select All of the Edit menu, from the table or a cell of it.
    view().setFocus();
    ASSERT_EQ(editCommandTarget(&view()), &table());
    EXPECT_TRUE(canPerformEditCommand(&view(), EditCommand::selectAll));
    EXPECT_FALSE(canPerformEditCommand(&view(), EditCommand::copy));
    performEditCommand(&view(), EditCommand::selectAll);
    settle();
    EXPECT_EQ(selectedViewRows(), (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ(selection().size(), 3u);

    // A table built for a collection shows the selection it finds.
    document->selectedRowIDs.set({ rows[2] });
    settle();
    editor = std::make_unique<CollectionEditorView>(*document, [] {});
    editor->resize(800, 400);
    EXPECT_EQ(selectedViewRows(), std::vector<int> { 2 });
    editor->show();
    settle();
    EXPECT_EQ(selection(), std::unordered_set<UUID> { rows[2] });
    EXPECT_EQ(selectedViewRows(), std::vector<int> { 2 });
}

TEST_F(CollectionTableTest, RowMenusDuplicateMoveAndDelete)
{
    QMenu* menu = contextMenu(cell(0, titleColumn));
    ASSERT_TRUE(menu);
    EXPECT_EQ(titles(*menu), (QStringList { "Duplicate Row", "Move Up", "Move Down", "—", "Delete Row" }));
    EXPECT_TRUE(isDestructive(menu->actions().back()));
    choose(menu, "Move Up");
    settle();
    EXPECT_EQ(rowOrder(), (std::vector<UUID> { rows[0], rows[1], rows[2] }));

    choose(contextMenu(cell(2, titleColumn)), "Move Down");
    settle();
    EXPECT_EQ(rowOrder(), (std::vector<UUID> { rows[0], rows[1], rows[2] }));
    choose(contextMenu(cell(0, titleColumn)), "Move Down");
    settle();
    EXPECT_EQ(rowOrder(), (std::vector<UUID> { rows[1], rows[0], rows[2] }));

    choose(contextMenu(cell(1, titleColumn)), "Duplicate Row");
    settle();
    ASSERT_EQ(rowOrder().size(), 4u);
    EXPECT_EQ(selection(), std::unordered_set<UUID> { rowOrder()[2] });
    EXPECT_EQ(model().index(2, titleColumn).data().toString(), "Hallo");

    // Inside a selection of three the menu applies to all of them; the selection stays.
    document->selectedRowIDs.set({ rowOrder()[0], rowOrder()[1], rowOrder()[3] });
    settle();
    menu = contextMenu(cell(1, titleColumn));
    ASSERT_TRUE(menu);
    EXPECT_EQ(titles(*menu), QStringList { "Delete 3 Rows" });
    EXPECT_EQ(selection().size(), 3u);
    choose(menu, "Delete 3 Rows");
    settle();
    EXPECT_EQ(rowOrder().size(), 1u);
    EXPECT_TRUE(selection().empty());
    undo->undo();
    settle();
    EXPECT_EQ(model().rowCount(), 4);

    // Outside the selection the menu is the clicked row's.
    EXPECT_EQ(titles(*contextMenu(cell(2, titleColumn))).size(), 5);
    contextMenu(cell(2, titleColumn))->close();
}

TEST_F(CollectionTableTest, DeleteAndBackspaceDeleteSelectedRowsOnlyWhileTheTableHasTheFocus)
{
    click(1, numberColumn);
    view().setFocus();
    key(Qt::Key_Delete);
    EXPECT_EQ(rowOrder(), (std::vector<UUID> { rows[0], rows[2] }));
    // The row in its place takes the selection and the keys.
    EXPECT_EQ(selection(), std::unordered_set<UUID> { rows[2] });

    // In a cell editor the keys edit the text.
    click(0, titleColumn);
    key(Qt::Key_F2);
    ASSERT_TRUE(openEditor());
    key(Qt::Key_End);
    key(Qt::Key_Backspace);
    key(Qt::Key_Delete);
    EXPECT_EQ(rowOrder().size(), 2u);
    EXPECT_EQ(text(0, titleField), "Hall");
    key(Qt::Key_Escape);

    view().setFocus();
    document->selectedRowIDs.set({ rows[0], rows[2] });
    settle();
    key(Qt::Key_Backspace);
    EXPECT_TRUE(rowOrder().empty());
    undo->undo();
    settle();
    EXPECT_EQ(model().rowCount(), 2);
}

// Tab walks the cells, and the keys leave the table after its last cell (Shift+Tab before its
// first, Ctrl+Tab from any cell), also from a cell being edited, so what follows the table in the
// window can be reached by keys.
TEST_F(CollectionTableTest, TabLeavesTheTableAfterItsLastCellAndCtrlTabFromAnyCell)
{
    const auto inTable = [this](const QWidget* widget) { return widget == &view() || view().isAncestorOf(widget); };
    const struct {
        const char* name;
        int row, column;
        // Whether a cell editor is open there when the key is pressed.
        bool editing;
        int key;
        Qt::KeyboardModifiers modifiers;
        // The current cell after the key while the keys stay in the table, or none when they left.
        std::optional<std::pair<int, int>> after;
    } cases[] = {
        { "Tab in a cell", 0, titleColumn, false, Qt::Key_Tab, {}, std::pair { 0, notesColumn } },
        { "Tab at the end of a row", 0, shotColumn, false, Qt::Key_Tab, {}, std::pair { 1, titleColumn } },
        { "Tab in the last cell", 2, shotColumn, false, Qt::Key_Tab, {}, std::nullopt },
        { "Tab in an editor before the last cell", 2, notesColumn, true, Qt::Key_Tab, {}, std::pair { 2, shotColumn } },
        { "Shift+Tab in the first cell", 0, titleColumn, false, Qt::Key_Backtab, Qt::ShiftModifier, std::nullopt },
        { "Shift+Tab at the start of a row", 1, titleColumn, false, Qt::Key_Backtab, Qt::ShiftModifier, std::pair { 0, shotColumn } },
        { "Shift+Tab in an editor after the first cell", 0, notesColumn, true, Qt::Key_Backtab, Qt::ShiftModifier, std::pair { 0, titleColumn } },
        { "Shift+Tab in an editor of the first cell", 0, titleColumn, true, Qt::Key_Backtab, Qt::ShiftModifier, std::nullopt },
        { "Ctrl+Tab in a cell", 1, titleColumn, false, Qt::Key_Tab, Qt::ControlModifier, std::nullopt },
        { "Ctrl+Shift+Tab in a cell", 1, titleColumn, false, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, std::nullopt },
        { "Ctrl+Tab in an editor", 1, titleColumn, true, Qt::Key_Tab, Qt::ControlModifier, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A click on a row that is not selected yet only selects it.
        document->selectedRowIDs.set({});
        settle();
        click(c.row, c.column);
        view().setFocus(Qt::TabFocusReason);
        if (c.editing) {
            key(Qt::Key_F2);
            ASSERT_NE(QApplication::focusWidget(), &view());
        }
        ASSERT_TRUE(inTable(QApplication::focusWidget()));
        ASSERT_EQ(view().currentIndex(), model().index(c.row, c.column));
        key(c.key, c.modifiers);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        if (!c.after) {
            EXPECT_FALSE(inTable(focus)) << focus->metaObject()->className();
            continue;
        }
        EXPECT_TRUE(inTable(focus));
        EXPECT_EQ(view().currentIndex(), model().index(c.after->first, c.after->second));
        if (focus != &view())
            key(Qt::Key_Escape);
    }
    // Nothing was typed on the way.
    EXPECT_EQ(text(0, titleField, de), "Hallo");
    EXPECT_EQ(rowOrder(), (std::vector<UUID> { rows[0], rows[1], rows[2] }));
}

// An undo that takes away the row being edited hands the keys to the table with the row that
// took its place (the one before it when it was last) selected and current, so the next key
// edits the row that shows as chosen; without rows nothing is current and typing changes nothing.
TEST_F(CollectionTableTest, AfterAnUndoTakesTheEditedRowTheNextKeyEditsTheSelectedNeighbour)
{
    // The window's Undo, as the Edit menu gives it.
    QAction undoAction(editor.get());
    undoAction.setShortcut(QKeySequence::Undo);
    QObject::connect(&undoAction, &QAction::triggered, [this] {
        stepDocumentHistory(QApplication::focusWidget(), HistoryStep::undo, [this] { undo->undo(); });
    });
    editor->addAction(&undoAction);
    const struct {
        const char* name;
        // The rows the collection starts with, and the row selected when Add Row is clicked.
        int rowCount;
        std::optional<int> anchor;
        // The row that is selected and typed into afterwards, if any.
        std::optional<int> neighbour;
    } cases[] = {
        { "a row added at the end", 3, std::nullopt, 2 },
        { "a row added after the first", 3, 0, 1 },
        { "the only row", 0, std::nullopt, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t start = undo->undoCount();
        std::unordered_set<UUID> gone;
        for (int i = c.rowCount; i < 3; ++i)
            gone.insert(rows[i]);
        current().removeRows(gone);
        document->selectedRowIDs.set(c.anchor ? std::unordered_set<UUID> { rows[*c.anchor] } : std::unordered_set<UUID> {});
        settle();
        const std::vector<UUID> before = rowOrder();
        QTest::mouseClick(table().header()->addRowButton(), Qt::LeftButton);
        settle();
        ASSERT_EQ(rowOrder().size(), before.size() + 1);
        const int added = c.anchor ? *c.anchor + 1 : int(before.size());
        // A double click on the new row's title, then two bursts of typing.
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, cell(added, titleColumn));
        QTest::mouseDClick(viewport(), Qt::LeftButton, {}, cell(added, titleColumn));
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, cell(added, titleColumn));
        settle();
        ASSERT_TRUE(openEditor());
        type("AB");
        settle();
        type("CD");
        settle();
        ASSERT_EQ(*current().value(rowOrder()[std::size_t(added)], titleField).asText(), "ABCD");
        for (int i = 0; i < 3; ++i)
            key(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(rowOrder(), before);

        EXPECT_EQ(QApplication::focusWidget(), &view());
        type("x");
        if (!c.neighbour) {
            EXPECT_FALSE(view().currentIndex().isValid());
            EXPECT_TRUE(rowOrder().empty());
            EXPECT_TRUE(selection().empty());
        } else {
            const UUID neighbour = before[std::size_t(*c.neighbour)];
            EXPECT_EQ(selection(), std::unordered_set<UUID> { neighbour });
            EXPECT_EQ(selectedViewRows(), std::vector<int> { *c.neighbour });
            EXPECT_EQ(view().currentIndex().row(), *c.neighbour);
            EXPECT_EQ(*current().value(neighbour, titleField).asText(), "x");
            for (const UUID& other : before) {
                const DataValue value = current().value(other, titleField);
                EXPECT_TRUE(other == neighbour || !value.asText() || *value.asText() != "x");
            }
        }
        endCase(start);
    }
}

// A row the assistant deletes while its cell is typed in leaves the keys on the table with no
// current cell: the next keys neither delete nor edit the row that took its place.
TEST_F(CollectionTableTest, AfterTheAssistantDeletesTheEditedRowTheNextKeysChangeNoRow)
{
    const struct {
        const char* name;
        std::function<void()> press;
    } nextKeys[] = {
        { "Backspace", [this] { key(Qt::Key_Backspace); } },
        { "Delete", [this] { key(Qt::Key_Delete); } },
        { "typing", [this] { type("yz"); } },
    };
    for (const auto& next : nextKeys) {
        SCOPED_TRACE(next.name);
        const std::size_t start = undo->undoCount();
        document->selectedRowIDs.set({});
        settle();
        click(1, titleColumn);
        QTest::mouseDClick(viewport(), Qt::LeftButton, {}, cell(1, titleColumn));
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, cell(1, titleColumn));
        settle();
        ASSERT_TRUE(openEditor());
        type("x");
        ASSERT_EQ(text(1, titleField, de), "x");
        // What the assistant's row deletion does to the collection.
        current().removeRows({ rows[1] });
        document->pruneAssets();
        settle();
        ASSERT_EQ(rowOrder(), (std::vector<UUID> { rows[0], rows[2] }));
        EXPECT_EQ(QApplication::focusWidget(), &view());
        EXPECT_FALSE(view().currentIndex().isValid());

        next.press();
        EXPECT_EQ(rowOrder(), (std::vector<UUID> { rows[0], rows[2] }));
        EXPECT_EQ(text(0, titleField, de), "Hallo");
        EXPECT_EQ(text(2, titleField, de), "");
        EXPECT_EQ(text(2, titleField, en), "");
        endCase(start);
    }
}

// The row numbers take no keys, and the cell that has them is outlined in the accent colour
// whenever the table has the keys, so the cell one letter replaces shows; without the keys the
// outline goes, and it comes back with them.
TEST_F(CollectionTableTest, TheCellWithTheKeysIsOutlinedAndRowNumbersTakeNone)
{
    auto* elsewhere = new QLineEdit(editor.get());
    elsewhere->show();
    settle();
    // Whether the cell's left edge is drawn in the accent colour.
    const auto outlined = [this](int row, int column) {
        const QImage shot = viewport()->grab().toImage();
        const QRect rect = view().visualRect(model().index(row, column));
        const QColor drawn = shot.pixelColor(QPoint(rect.left() + 2, rect.center().y()) * shot.devicePixelRatio());
        const QColor accent = WindowTheme::colors().accent;
        return std::abs(drawn.red() - accent.red()) + std::abs(drawn.green() - accent.green()) + std::abs(drawn.blue() - accent.blue()) < 90;
    };
    const auto marked = [this] { return view().keys().markedCell(); };

    // Tab into a table without a selected row puts the keys on no cell.
    elsewhere->setFocus(Qt::MouseFocusReason);
    view().setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_FALSE(marked().isValid());
    type("q");
    EXPECT_EQ(text(0, titleField, de), "Hallo");
    EXPECT_TRUE(selection().empty());

    // A click on a row number puts the keys on the row's first field.
    click(1, numberColumn);
    ASSERT_EQ(QApplication::focusWidget(), &view());
    EXPECT_EQ(view().currentIndex(), model().index(1, titleColumn));
    EXPECT_EQ(marked(), model().index(1, titleColumn));
    EXPECT_TRUE(outlined(1, titleColumn));
    EXPECT_FALSE(outlined(1, notesColumn));
    EXPECT_FALSE(outlined(1, numberColumn));

    // No key moves onto a row number.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::pair<int, int> after;
    } moves[] = {
        { Qt::Key_Left, {}, { 1, titleColumn } },
        { Qt::Key_Home, {}, { 1, titleColumn } },
        { Qt::Key_Right, {}, { 1, notesColumn } },
        { Qt::Key_Home, {}, { 1, titleColumn } },
        { Qt::Key_Backtab, Qt::ShiftModifier, { 0, shotColumn } },
        { Qt::Key_Tab, {}, { 1, titleColumn } },
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.key);
        key(move.key, move.modifiers);
        ASSERT_EQ(QApplication::focusWidget(), &view());
        EXPECT_EQ(view().currentIndex(), model().index(move.after.first, move.after.second));
        EXPECT_TRUE(outlined(move.after.first, move.after.second));
    }
    EXPECT_EQ(selection(), std::unordered_set<UUID> { rows[1] });

    // The keys go elsewhere and come back, as they do through another tab of the window.
    elsewhere->setFocus(Qt::MouseFocusReason);
    settle();
    EXPECT_FALSE(marked().isValid());
    EXPECT_FALSE(outlined(1, titleColumn));
    view().setFocus(Qt::OtherFocusReason);
    settle();
    EXPECT_EQ(marked(), model().index(1, titleColumn));
    EXPECT_TRUE(outlined(1, titleColumn));
    type("x");
    EXPECT_EQ(text(1, titleField, de), "x");
    // An editor shows its own cell.
    EXPECT_FALSE(marked().isValid());
}

// Rows the table's Delete or Backspace deletes hand the keys to the row that takes their place
// (the one before when the last went), selected, at the same column and outlined, as the
// person's own Undo does; the next key edits that row. Rows deleted from the rows' menu leave
// the selection empty, and with it the keys on no cell: the next key edits no row.
TEST_F(CollectionTableTest, AfterTheTablesKeysDeleteRowsTheKeysAreOnTheRowInTheirPlace)
{
    const struct {
        const char* name;
        // The row the keys are on, and the key that deletes it (none: the row's menu).
        int row;
        std::optional<Qt::Key> key;
        // The row (among those left) that has the keys after it, if any.
        std::optional<int> after;
    } routes[] = {
        { "Delete", 1, Qt::Key_Delete, 1 },
        { "Backspace", 1, Qt::Key_Backspace, 1 },
        { "Delete on the last row", 2, Qt::Key_Delete, 1 },
        { "the row's menu", 1, std::nullopt, std::nullopt },
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.name);
        const std::size_t start = undo->undoCount();
        document->selectedRowIDs.set({});
        settle();
        click(route.row, titleColumn);
        view().setFocus(Qt::TabFocusReason);
        if (route.key)
            key(*route.key);
        else
            choose(contextMenu(cell(route.row, titleColumn)), "Delete Row");
        settle();
        std::vector<UUID> left { rows[0], rows[1], rows[2] };
        left.erase(left.begin() + route.row);
        ASSERT_EQ(rowOrder(), left);
        // The offscreen platform gives the window its keys back after a menu only when asked.
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        ASSERT_EQ(QApplication::focusWidget(), &view());
        if (route.after) {
            const UUID neighbour = left[std::size_t(*route.after)];
            EXPECT_EQ(selection(), std::unordered_set<UUID> { neighbour });
            EXPECT_EQ(selectedViewRows(), std::vector<int> { *route.after });
            EXPECT_EQ(view().keys().markedCell(), model().index(*route.after, titleColumn));
        } else {
            EXPECT_FALSE(view().keys().markedCell().isValid());
        }
        const auto titles = [&] {
            std::vector<std::string> shown;
            for (const UUID& row : left) {
                const DataValue value = current().value(row, titleField);
                shown.push_back(value.asText() ? *value.asText() : std::string());
            }
            return shown;
        };
        std::vector<std::string> expected = titles();
        if (route.after)
            expected[std::size_t(*route.after)] = "x";
        type("x");
        EXPECT_EQ(titles(), expected);
        if (!route.after)
            EXPECT_TRUE(selection().empty());
        endCase(start);
    }
}

TEST_F(CollectionTableTest, RowsDraggedIntoAGapMoveThereAndForeignTextChangesNothing)
{
    startRowDrag(2);
    ASSERT_TRUE(dragged);
    EXPECT_EQ(dragged->text().toStdString(), rows[2].toString());
    // The drag shows the row as it is drawn, held where it was pressed.
    const QImage picture = rowDrag->pixmap().toImage();
    EXPECT_EQ(picture.deviceIndependentSize().height(), view().rowHeight(2));
    EXPECT_GT(distinctColors(picture), 2);
    EXPECT_EQ(rowDrag->hotSpot().y(), cell(2, numberColumn).y() - view().rowViewportPosition(2));
    // The upper half of the first row is the gap before it.
    EXPECT_TRUE(dragAndDrop(*dragged, cell(0, titleColumn, QPoint(30, 4))));
    EXPECT_EQ(rowOrder(), (std::vector<UUID> { rows[2], rows[0], rows[1] }));
    EXPECT_EQ(selection(), std::unordered_set<UUID> { rows[2] });
    EXPECT_EQ(selectedViewRows(), std::vector<int> { 0 });
    EXPECT_FALSE(view().dropGap());

    // A selection travels together; the lower half of the last row is the end.
    document->selectedRowIDs.set({ rows[2], rows[0] });
    settle();
    startRowDrag(0);
    ASSERT_TRUE(dragged);
    EXPECT_EQ(rowDrag->pixmap().deviceIndependentSize().height(), view().rowHeight(0) + view().rowHeight(2));
    const int last = view().rowHeight(2);
    EXPECT_TRUE(dragAndDrop(*dragged, cell(2, titleColumn, QPoint(30, last - 3))));
    EXPECT_EQ(rowOrder(), (std::vector<UUID> { rows[1], rows[2], rows[0] }));

    QMimeData foreign;
    foreign.setText(QString::fromStdString(UUID().toString() + "\nhello"));
    EXPECT_FALSE(dragAndDrop(foreign, cell(0, titleColumn, QPoint(30, 3))));
    EXPECT_EQ(rowOrder(), (std::vector<UUID> { rows[1], rows[2], rows[0] }));

    undo->undo();
    settle();
    EXPECT_EQ(rowOrder(), (std::vector<UUID> { rows[2], rows[0], rows[1] }));
}

TEST_F(CollectionTableTest, MovedRowsGlideToTheirPlacesAndKeepTheirHeights)
{
    current().setValue(DataValue::text("One\nTwo\nThree"), rows[2], notesField);
    settle();
    const int line = view().rowHeight(0);
    const int tall = view().rowHeight(2);
    ASSERT_GT(tall, line);

    // The dropped row starts where it stood, two rows lower; the rows it passed start a tall row
    // higher; all reach their places together.
    {
        ManualAnimations animations;
        startRowDrag(2);
        ASSERT_TRUE(dragged);
        EXPECT_TRUE(dragAndDrop(*dragged, cell(0, titleColumn, QPoint(30, 4))));
        EXPECT_EQ(rowOrder(), (std::vector<UUID> { rows[2], rows[0], rows[1] }));
        EXPECT_EQ(view().glideOffset(0), 2 * line);
        EXPECT_EQ(view().glideOffset(1), -tall);
        EXPECT_EQ(view().glideOffset(2), -tall);
        animations.advanceBy(100);
        EXPECT_FALSE(viewport()->grab().isNull());
        ASSERT_TRUE(view().glideOffset(0));
        EXPECT_GT(*view().glideOffset(0), 0);
        EXPECT_LT(*view().glideOffset(0), 2 * line);
        animations.advanceBy(150);
        EXPECT_FALSE(view().glideOffset(0));
    }
    EXPECT_EQ(view().rowHeight(0), tall);
    EXPECT_EQ(view().rowHeight(1), line);

    // With animations off (as in the other tests) rows stand at their places at once.
    current().moveRow(rows[2], 1);
    settle();
    EXPECT_EQ(rowOrder(), (std::vector<UUID> { rows[0], rows[2], rows[1] }));
    EXPECT_FALSE(view().glideOffset(1));
    EXPECT_EQ(view().rowHeight(0), line);
    EXPECT_EQ(view().rowHeight(1), tall);
}

TEST_F(CollectionTableTest, ImageCellsImportByClickOrDropAndShowAFailureInRedUntilTheNextSuccess)
{
    const QModelIndex shot = model().index(0, shotColumn);
    EXPECT_EQ(shot.data(Qt::AccessibleTextRole).toString(), "No image");
    click(0, shotColumn);
    ASSERT_TRUE(dialogs.hasPending());
    EXPECT_EQ(dialogs.pending().kind, ScriptedDialogs::Kind::openImage);
    ASSERT_TRUE(table().imageTarget());
    EXPECT_EQ(table().imageTarget()->rowID, rows[0]);
    EXPECT_TRUE(table().isImporting());
    dialogs.answerPath(QString::fromStdString(textFile("broken.png")));
    settle();
    EXPECT_FALSE(table().isImporting());
    EXPECT_FALSE(table().imageTarget());
    CollectionHeaderMessage* error = table().header()->loadErrorLabel();
    EXPECT_TRUE(error->isVisible());
    EXPECT_TRUE(error->text().contains("broken.png"));
    EXPECT_EQ(error->palette().color(QPalette::WindowText), WindowTheme::colors().red);
    EXPECT_FALSE(image(0));

    // A cancelled dialog changes nothing and says nothing.
    click(0, shotColumn);
    dialogs.answerPath(std::nullopt);
    settle();
    EXPECT_TRUE(error->isVisible());

    // Dropping files: the first local one goes into the cell under the pointer.
    const auto dropped = files({ "https://example.com/remote.png", imageFile("first.png"), imageFile("second.png", Qt::green) });
    EXPECT_TRUE(dragAndDrop(*dropped, cell(1, shotColumn), Qt::CopyAction));
    ASSERT_TRUE(image(1));
    EXPECT_EQ(document->asset(image(1))->name, "first.png");
    EXPECT_FALSE(error->isVisible());
    EXPECT_EQ(model().index(1, shotColumn).data(Qt::AccessibleTextRole).toString(), "first.png");
    // Files dropped on a text cell do nothing.
    EXPECT_FALSE(dragAndDrop(*files({ imageFile("third.png") }), cell(2, titleColumn), Qt::CopyAction));
    EXPECT_FALSE(image(2));

    // The image cell's own menu chooses and removes.
    QMenu* menu = contextMenu(cell(1, shotColumn));
    ASSERT_TRUE(menu);
    EXPECT_EQ(titles(*menu), (QStringList { "Choose Image…", "Remove Image" }));
    EXPECT_TRUE(isDestructive(menu->actions().back()));
    choose(menu, "Remove Image");
    settle();
    EXPECT_FALSE(image(1));
    menu = contextMenu(cell(1, shotColumn));
    EXPECT_EQ(titles(*menu), QStringList { "Choose Image…" });
    choose(menu, "Choose Image…");
    ASSERT_TRUE(dialogs.hasPending());
    dialogs.answerPath(QString::fromStdString(imageFile("chosen.png")));
    settle();
    EXPECT_EQ(document->asset(image(1))->name, "chosen.png");
    undo->undo();
    settle();
    EXPECT_FALSE(image(1));
}

TEST_F(CollectionTableTest, AFileDraggedInFromTheSideCrossesTextCellsAndIsTakenOnlyByAnImageCell)
{
    const auto dropped = files({ imageFile("side.png") });
    // Qt sends a drag no further into a widget that refused it on entering: the rows take a file
    // drag wherever it enters, and follow it from cell to cell.
    ASSERT_TRUE(dragEnter(*dropped, cell(1, numberColumn)));
    EXPECT_FALSE(dragMove(*dropped, cell(1, numberColumn)));
    EXPECT_FALSE(dragMove(*dropped, cell(1, titleColumn)));
    EXPECT_FALSE(targetedCell().isValid());
    EXPECT_TRUE(dragMove(*dropped, cell(1, shotColumn)));
    EXPECT_EQ(targetedCell(), model().index(1, shotColumn));
    // Off the image cell again, the tint goes and nothing would be taken.
    EXPECT_FALSE(dragMove(*dropped, cell(1, notesColumn)));
    EXPECT_FALSE(targetedCell().isValid());
    EXPECT_TRUE(dragMove(*dropped, cell(2, shotColumn, QPoint(4, 4))));
    EXPECT_EQ(targetedCell(), model().index(2, shotColumn));
    EXPECT_TRUE(dragDrop(*dropped, cell(2, shotColumn, QPoint(4, 4))));
    ASSERT_TRUE(image(2));
    EXPECT_EQ(document->asset(image(2))->name, "side.png");
    EXPECT_FALSE(image(1));
    EXPECT_FALSE(targetedCell().isValid());

    // A drop over a text cell takes nothing, and a table without an image field refuses files.
    ASSERT_TRUE(dragEnter(*dropped, cell(0, shotColumn)));
    EXPECT_FALSE(dragDrop(*dropped, cell(0, titleColumn)));
    EXPECT_FALSE(image(0));
    texts->setFieldType(DataFieldType::text, shotField);
    settle();
    EXPECT_FALSE(dragEnter(*dropped, cell(0, titleColumn)));
    EXPECT_FALSE(dragEnter(*dropped, cell(0, shotColumn)));
}

TEST_F(CollectionTableTest, AFileDialogAnsweredAfterItsCellWentImportsNothing)
{
    // The row is deleted while the dialog is open.
    click(2, shotColumn);
    ASSERT_TRUE(dialogs.hasPending());
    texts->removeRows({ rows[2] });
    settle();
    dialogs.answerPath(QString::fromStdString(imageFile("late.png")));
    settle();
    EXPECT_TRUE(document->assets.peek().empty());
    EXPECT_FALSE(table().header()->loadErrorLabel()->isVisible());

    // The field becomes text while the dialog is open: its values stay text.
    click(0, shotColumn);
    ASSERT_TRUE(dialogs.hasPending());
    texts->setFieldType(DataFieldType::text, shotField);
    texts->setValue(DataValue::text("typed"), rows[0], shotField);
    settle();
    dialogs.answerPath(QString::fromStdString(imageFile("late.png")));
    settle();
    EXPECT_EQ(text(0, shotField), "typed");
    EXPECT_TRUE(document->assets.peek().empty());
}

TEST_F(CollectionTableTest, ADefaultModeImageShowsDimmedWithATooltipUntilTheModeGetsItsOwn)
{
    texts->setFieldLocalized(true, shotField);
    show(en);
    ASSERT_EQ(importImageIntoCell(*document, texts->id, rows[0], shotField, imageFile("english.png")).outcome, CellImageImport::Outcome::imported);
    show(de);
    settle();
    const QModelIndex shot = model().index(0, shotColumn);
    EXPECT_TRUE(shot.data(CollectionTableModel::fallbackRole).toBool());
    EXPECT_EQ(shot.data(Qt::ToolTipRole).toString(), "Showing EN; add an image to give DE its own.");
    EXPECT_EQ(model().asset(shot)->name, "english.png");

    click(0, shotColumn);
    dialogs.answerPath(QString::fromStdString(imageFile("deutsch.png", Qt::yellow)));
    settle();
    EXPECT_FALSE(shot.data(CollectionTableModel::fallbackRole).toBool());
    EXPECT_TRUE(shot.data(Qt::ToolTipRole).isNull());
    EXPECT_EQ(model().asset(shot)->name, "deutsch.png");
    EXPECT_EQ(document->asset(image(0, en))->name, "english.png");
}

TEST_F(CollectionTableTest, EditsKeepTheScrollPositionAndNeverResetTheModel)
{
    for (int i = 0; i < 60; ++i)
        texts->insertRow(DataRow { UUID(), {} });
    settle();
    QSignalSpy resets(&model(), &QAbstractItemModel::modelReset);
    view().verticalScrollBar()->setValue(view().verticalScrollBar()->maximum() / 2);
    const int scrolled = view().verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    const int row = view().rowAt(40);
    view().setCurrentIndex(model().index(row, titleColumn));
    view().setFocus();
    type("abc");
    EXPECT_EQ(*texts->value(*model().rowID(row), titleField).asText(), "abc");
    texts->insertRow(DataRow { UUID(), {} }, rows[0]);
    texts->moveRows({ rows[1] }, 0);
    settle();
    EXPECT_EQ(view().verticalScrollBar()->value(), scrolled);
    ASSERT_TRUE(openEditor());
    EXPECT_EQ(openEditor()->text(), "abc");
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(CollectionTableTest, RowsFitTheirLongTextInViewAtOnceAndOutOfViewSoonAfterWithoutMovingTheView)
{
    // 150 rows whose notes take one line in English and three in German.
    std::vector<DataRow> many;
    for (int i = 0; i < 150; ++i) {
        DataRow row { UUID(), {} };
        row.values[notesField][en] = DataValue::text("One line " + std::to_string(i));
        row.values[notesField][de] = DataValue::text("First\nsecond\nthird " + std::to_string(i));
        many.push_back(std::move(row));
    }
    current().rows.set(many);
    show(en);
    settle();
    const int oneLine = view().rowHeight(0);
    view().verticalScrollBar()->setValue(oneLine * 100);
    settle();
    const int top = view().rowAt(0);
    ASSERT_GT(top, 50);

    // The rows in view fit at once; the rows above grow on later turns and the view stays on
    // the same rows.
    show(de);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents();
    const int threeLines = view().rowHeight(top);
    EXPECT_GT(threeLines, oneLine);
    EXPECT_GT(view().pendingRowHeights(), 0u);
    for (int turn = 0; turn < 50 && view().pendingRowHeights() > 0; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(view().pendingRowHeights(), 0u);
    for (int row = 0; row < 150; ++row)
        ASSERT_EQ(view().rowHeight(row), threeLines) << row;
    EXPECT_EQ(view().rowAt(0), top);

    // One cell written (a keystroke elsewhere) reports that row alone, and a row out of view
    // takes its new height too.
    current().setValue(DataValue::text("Short"), many[3].id, notesField);
    settle();
    EXPECT_EQ(model().changedRows(), std::vector<int> { 3 });
    for (int turn = 0; turn < 50 && view().pendingRowHeights() > 0; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(view().rowHeight(3), oneLine);
    EXPECT_EQ(view().rowAt(0), top);
}
