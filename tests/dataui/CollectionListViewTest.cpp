/*
 * Drives the sidebar's list of collections as a user would, with clicks, keys, menus and hand-made
 * drag events, and checks the document and the drawn rows after each step. The fixture puts the
 * list on the document from ModesFixture and records what the list hands on: requests for a new
 * collection, ids to delete and the drag of a row. Changes are followed by settle() before rows
 * are read, since the list is expected to match the document only then. Renaming and merge rules
 * are also checked directly, without the widgets.
 */
#include "ModesFixture.h"
#include "WheelUnderPointer.h"
#include "dataui/CollectionListView.h"
#include "sidebar/TreeRow.h"
#include "ui/ApplicationStyle.h"
#include "ui/ManualAnimations.h"
#include "ui/PanelIconButton.h"
#include "ui/ScriptedDialogs.h"
#include "ui/SidebarEmptyCard.h"
#include "ui/TabularLabel.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

class CollectionListViewTest : public testing::Test, public ModesFixture {
protected:
    CollectionListViewTest()
    {
        // The starter is static, so it serves each list in the process. This one takes the QDrag
        // over and keeps its data instead of running it, because QDrag::exec() would block until
        // the drag ends; the tests then send the enter, move and drop events themselves.
        CollectionListView::setDragStarter([this](CollectionListView&, QDrag* drag) {
            rowDrag.reset(drag);
            dragged = drag->mimeData();
        });
        list = std::make_unique<CollectionListView>(*document);
        list->onNewCollection = [this] { ++newCollectionAsks; };
        list->onDelete = [this](const DataCollection& collection) { deleteAsks.push_back(collection.id); };
        list->resize(260, 400);
        list->show();
        settle();
    }
    ~CollectionListViewTest() override
    {
        // The list goes first, while the document in the base class still exists. The starter
        // captured `this`, so it has to be replaced before the fixture is gone, or the next drag
        // in the process would call into a dead object.
        list.reset();
        CollectionListView::setDragStarter({});
    }

    std::shared_ptr<DataCollection> add(const std::string& name)
    {
        auto added = document->addCollection(name, DataCollection::defaultFields());
        settle();
        return added;
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const auto& collection : document->collections.get())
            result.push_back(collection->name.get());
        return result;
    }
    // The rows' titles top to bottom, as drawn.
    std::vector<std::string> shownRows() const
    {
        // The order of findChildren() says nothing about the order on screen, so the rows are
        // paired with their y and sorted by it. Hidden rows are left out, as they would show stale
        // titles.
        std::vector<std::pair<int, std::string>> rows;
        for (TreeRow* row : list->content()->findChildren<TreeRow*>()) {
            if (row->isVisible())
                rows.emplace_back(row->y(), row->title().toStdString());
        }
        std::sort(rows.begin(), rows.end());
        std::vector<std::string> titles;
        for (const auto& row : rows)
            titles.push_back(row.second);
        return titles;
    }
    std::vector<QString> menuTitles(QMenu* menu) const
    {
        std::vector<QString> titles;
        // A separator has no text worth comparing, so a dash stands for it and keeps its index in
        // the list.
        for (QAction* action : menu->actions())
            titles.push_back(action->isSeparator() ? QStringLiteral("—") : action->text());
        return titles;
    }
    QMenu* openMenu(const UUID& id) { return list->row(id)->openContextMenu(QPoint(40, 13)); }
    void rename(const UUID& id, const QString& text)
    {
        // A double click on the title opens the field. The ASSERT below leaves only this helper
        // when there is none; the calling test runs on.
        QTest::mouseDClick(list->row(id), Qt::LeftButton, {}, QPoint(100, 13));
        QLineEdit* field = list->row(id)->renameField();
        ASSERT_TRUE(field);
        // The field opens with the current name in it, so it is selected for the typed text to
        // replace it.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        settle();
    }
    void startDrag(const UUID& id)
    {
        TreeRow* row = list->row(id);
        QTest::mousePress(row, Qt::LeftButton, {}, QPoint(60, 13));
        // The move runs with the left button held from (60, 13) to (90, 20), which is 30 + 7 = 37
        // pixels and well past Qt's usual start distance of 10. The drag starter has run by the
        // time sendEvent() returns, so `dragged` can be read right after.
        QMouseEvent move(QEvent::MouseMove, QPointF(90, 20), row->mapToGlobal(QPointF(90, 20)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(row, &move);
        QTest::mouseRelease(row, Qt::LeftButton, {}, QPoint(90, 20));
    }
    // The drag events go to the list's content widget, so a height within a row is turned into a
    // point of that widget.
    QPoint inRow(const UUID& id, int y) const { return list->row(id)->geometry().topLeft() + QPoint(40, y); }
    bool dragOver(const std::vector<QPoint>& points, const QMimeData* data = nullptr)
    {
        // Without data of its own a test carries on with what the last startDrag() captured.
        const QMimeData* carried = data ? data : dragged;
        // The first point is the enter event and the others are moves, so `points` must not be
        // empty. Moves are sent only after an accepted enter, as Qt does it, and the result tells
        // about the enter alone.
        QDragEnterEvent enter(points.front(), Qt::MoveAction, carried, Qt::LeftButton, {});
        QApplication::sendEvent(list->content(), &enter);
        if (!enter.isAccepted())
            return false;
        for (std::size_t i = 1; i < points.size(); ++i) {
            QDragMoveEvent move(points[i], Qt::MoveAction, carried, Qt::LeftButton, {});
            QApplication::sendEvent(list->content(), &move);
        }
        return true;
    }
    bool drop(QPoint at, const QMimeData* data = nullptr)
    {
        // The drop is sent even if no enter was accepted before, so it tests the list's own
        // refusal and not that of Qt.
        QDropEvent event(at, Qt::MoveAction, data ? data : dragged, Qt::LeftButton, {});
        QApplication::sendEvent(list->content(), &event);
        settle();
        return event.isAccepted();
    }

    std::unique_ptr<CollectionListView> list;
    // The last drag of a row, and what it carries.
    std::unique_ptr<QDrag> rowDrag;
    // Belongs to the drag in `rowDrag` and is valid only as long as that one; the next startDrag()
    // replaces both.
    QMimeData* dragged = nullptr;
    int newCollectionAsks = 0;
    std::vector<UUID> deleteAsks;
};

} // namespace

TEST_F(CollectionListViewTest, RenamesAreTrimmedMadeUniqueAndIgnoredWhenBlankOrUnchanged)
{
    auto titles = add("Titles");
    add("Screens");
    struct Case {
        const char* typed;
        std::optional<std::string> name;
    };
    // No value means that the collection is left alone, which is the case for blank text and for
    // its own name, with or without spaces around it. "titles" differs from "Titles" in case, so
    // it counts as a new name.
    const Case cases[] = { { "", std::nullopt }, { " \n\t", std::nullopt }, { "Titles", std::nullopt }, { " Titles ", std::nullopt },
        { "  Headlines ", "Headlines" }, { "Screens", "Screens 2" }, { "titles", "titles" } };
    for (const Case& c : cases)
        EXPECT_EQ(renamedCollectionName(*document, *titles, c.typed), c.name) << c.typed;

    // Only the other collections' names are taken: a collection's own name is free for it.
    auto second = add("Screens");
    ASSERT_EQ(second->name.get(), "Screens 2");
    // For the collection called "Screens 2", typing "Screens" finds that name taken and the first
    // free number is its own 2, so nothing changes. "Screens 3" is free and is taken as typed.
    const Case numbered[] = { { "Screens", std::nullopt }, { "Screens 2", std::nullopt }, { "Titles", "Titles 2" }, { "Screens 3", "Screens 3" } };
    for (const Case& c : numbered)
        EXPECT_EQ(renamedCollectionName(*document, *second, c.typed), c.name) << c.typed;
}

TEST_F(CollectionListViewTest, MergeTargetsAndTheQuestionsTitleNameTheOtherCollections)
{
    auto a = add("Titles");
    auto b = add("Screens");
    auto c = add("Captions");
    // Asked for the middle collection, so the result shows that it is skipped and that the others
    // keep the document's order.
    const auto targets = collectionMergeTargets(*document, b->id);
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0], std::make_pair(a->id, std::string("Titles")));
    EXPECT_EQ(targets[1], std::make_pair(c->id, std::string("Captions")));
    const auto plan = document->planMerge(*a, *b);
    ASSERT_TRUE(plan);
    EXPECT_EQ(collectionMergeTitle(*document, *plan), "Merge “Titles” into “Screens”?");
    // The plan outlives the collection it points to. With one of the two names gone the title is
    // empty, not half filled in.
    document->deleteCollection(b->id);
    EXPECT_EQ(collectionMergeTitle(*document, *plan), "");
}

TEST_F(CollectionListViewTest, AnEmptyProjectShowsOnlyTheCardWhoseButtonAsksForACollection)
{
    SidebarEmptyCard* card = list->emptyCard();
    ASSERT_TRUE(card->isVisible());
    EXPECT_EQ(card->titleLabel()->text(), "No collections yet");
    EXPECT_EQ(card->messageLabel()->text(), "Collections hold texts and images, like titles and screenshots, for your scenes to use.");
    EXPECT_TRUE(shownRows().empty());
    // The button only reports the wish through onNewCollection; the test itself adds the
    // collection that makes the card go.
    QTest::mouseClick(reinterpret_cast<QWidget*>(card->actionButton()), Qt::LeftButton);
    EXPECT_EQ(newCollectionAsks, 1);

    auto added = add("Titles");
    EXPECT_FALSE(card->isVisible());
    EXPECT_EQ(shownRows(), std::vector<std::string>({ "Titles" }));
}

TEST_F(CollectionListViewTest, RowsShowNameAndRowCountAndAClickSelects)
{
    addTexts();
    auto screens = add("Screens");
    settle();
    EXPECT_EQ(shownRows(), std::vector<std::string>({ "Texts", "Screens" }));
    auto* count = static_cast<TabularLabel*>(list->rowCount(texts->id));
    EXPECT_EQ(count->text(), "3");
    EXPECT_EQ(count->accessibleName(), "3 rows");
    EXPECT_EQ(list->row(texts->id)->systemImage(), "tablecells");
    // The collection added last is the selected one, so the click below has to move the selection
    // to the other row.
    EXPECT_TRUE(list->row(screens->id)->isSelected());

    QTest::mouseClick(list->row(texts->id), Qt::LeftButton, {}, QPoint(90, 13));
    settle();
    EXPECT_EQ(document->selectedCollectionID.get(), texts->id);
    EXPECT_TRUE(document->selectedRowIDs.get().empty());
    EXPECT_TRUE(list->row(texts->id)->isSelected());
    EXPECT_FALSE(list->row(screens->id)->isSelected());

    // `count` was fetched before this insertion, so reading "4" from it also shows that the row
    // keeps its label and updates it in place.
    texts->insertRow(DataRow { UUID(), {} });
    settle();
    EXPECT_EQ(count->text(), "4");

    // The count is read aloud with its noun agreeing.
    const std::pair<std::size_t, QString> spoken[] = { { 0, "0 rows" }, { 1, "1 row" }, { 2, "2 rows" } };
    for (const auto& [rows, name] : spoken) {
        std::vector<DataRow> held;
        for (std::size_t i = 0; i < rows; ++i)
            held.push_back(DataRow { UUID(), {} });
        // Replaces the rows as a whole, which takes the count through none, one and several, the
        // forms that differ in the noun.
        screens->rows.set(held);
        settle();
        EXPECT_EQ(list->rowCount(screens->id)->accessibleName(), name);
    }
}

// While the list has the keys, Up and Down choose the collection above or below and its row is
// ringed; past either end the choice stays, and without the keys no row is ringed.
TEST_F(CollectionListViewTest, UpAndDownChooseTheCollectionAboveOrBelow)
{
    const auto a = add("A");
    const auto b = add("B");
    const auto c = add("C");
    // Starts in the middle, with a neighbour on either side.
    document->selectCollection(*b);
    settle();
    list->setFocus(Qt::TabFocusReason);
    settle();
    // Collects each ringed row, so comparing with a list of one name also proves that no second
    // row is ringed.
    const auto ringed = [&] {
        std::vector<std::string> names;
        for (const auto& each : { a, b, c }) {
            if (list->row(each->id)->showsFocusRing())
                names.push_back(each->name.get());
        }
        return names;
    };
    EXPECT_EQ(ringed(), std::vector<std::string> { "B" });
    // From B: Down gives C, Down again stays on C, Up gives B, then A, and the last Up stays on A.
    const struct {
        Qt::Key key;
        std::string chosen;
    } steps[] = { { Qt::Key_Down, "C" }, { Qt::Key_Down, "C" }, { Qt::Key_Up, "B" }, { Qt::Key_Up, "A" }, { Qt::Key_Up, "A" } };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.chosen);
        ASSERT_TRUE(list->hasFocus());
        // hasFocus() also holds when a focus proxy has the keys, so the key goes to the widget
        // that really has them.
        QTest::keyClick(QApplication::focusWidget(), step.key);
        settle();
        ASSERT_TRUE(document->selectedCollectionID.get());
        EXPECT_EQ(document->collection(*document->selectedCollectionID.get())->name.get(), step.chosen);
        EXPECT_EQ(ringed(), std::vector<std::string> { step.chosen });
    }
    list->clearFocus();
    settle();
    EXPECT_TRUE(ringed().empty());
}

// With the keys on the list, F2 renames the selected collection and the menu key or Shift+F10
// opens its menu, as on the modes list.
TEST_F(CollectionListViewTest, F2RenamesTheSelectedRowAndTheMenuKeysOpenItsMenu)
{
    const auto a = add("A");
    const auto b = add("B");
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool renames;
    } keys[] = {
        { "F2", Qt::Key_F2, {}, true },
        { "the menu key", Qt::Key_Menu, {}, false },
        { "Shift+F10", Qt::Key_F10, Qt::ShiftModifier, false },
    };
    for (const auto& key : keys) {
        SCOPED_TRACE(key.name);
        // Selection and focus are set anew in each round, since the rename field or the menu of
        // the round before has taken the keys.
        document->selectCollection(*b);
        settle();
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), key.key, key.modifiers);
        settle();
        if (key.renames) {
            QLineEdit* field = list->row(b->id)->renameField();
            ASSERT_TRUE(field && field->hasFocus());
            // The other row passes with no field at all or with a hidden one.
            EXPECT_FALSE(list->row(a->id)->renameField() && list->row(a->id)->renameField()->isVisible());
            QTest::keyClicks(field, "Bee");
            QTest::keyClick(field, Qt::Key_Return);
            settle();
            EXPECT_EQ(b->name.get(), "Bee");
            EXPECT_EQ(a->name.get(), "A");
            continue;
        }
        // A key press returns no menu as openMenu() does, so it is picked up as the popup now
        // open.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        EXPECT_EQ(menuTitles(menu), std::vector<QString>({ "Rename", "Duplicate", "Merge Into", "—", "Delete" }));
        // It is the selected row's: Delete hands that collection on.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[4]).center());
        settle();
        // Delete hands on the id and removes nothing, so the collection is still there for the
        // next round. The record is emptied for the same reason: each round expects a single id.
        EXPECT_EQ(deleteAsks, std::vector<UUID>({ b->id }));
        deleteAsks.clear();
    }
}

TEST_F(CollectionListViewTest, RenamingInPlaceKeepsBlankAndSameAndNumbersATakenName)
{
    auto titles = add("Titles");
    add("Screens");
    rename(titles->id, "   ");
    EXPECT_EQ(titles->name.get(), "Titles");
    rename(titles->id, "Titles");
    EXPECT_EQ(titles->name.get(), "Titles");
    // Taken after the two renames that change nothing, so the count below covers only the one that
    // does.
    const std::size_t steps = undo->undoCount();
    rename(titles->id, " Screens ");
    EXPECT_EQ(titles->name.get(), "Screens 2");
    EXPECT_EQ(list->row(titles->id)->title(), "Screens 2");
    EXPECT_EQ(undo->undoCount(), steps + 1);
    undo->undo();
    settle();
    EXPECT_EQ(list->row(titles->id)->title(), "Titles");

    // "Screens 2" renamed "Screens" while "Screens" is taken stays as it is.
    auto second = add("Screens");
    // The undo above gave "Titles" its name back, which freed "Screens 2" for this new collection.
    const std::size_t before = undo->undoCount();
    rename(second->id, "Screens");
    EXPECT_EQ(second->name.get(), "Screens 2");
    EXPECT_EQ(undo->undoCount(), before);
}

TEST_F(CollectionListViewTest, MenusOfferMergeOnlyWithASecondCollectionAndDeleteIsHandedOn)
{
    auto titles = add("Titles");
    // With a single collection there is nothing to merge into, so the entry is missing and not
    // just disabled. That shifts the indexes: Delete is at 3 here and at 4 once there are two.
    QMenu* menu = openMenu(titles->id);
    EXPECT_EQ(menuTitles(menu), std::vector<QString>({ "Rename", "Duplicate", "—", "Delete" }));
    EXPECT_TRUE(isDestructive(menu->actions().back()));
    menu->close();

    auto screens = add("Screens & More");
    menu = openMenu(titles->id);
    ASSERT_EQ(menuTitles(menu), std::vector<QString>({ "Rename", "Duplicate", "Merge Into", "—", "Delete" }));
    QAction* merge = menu->actions()[2];
    EXPECT_EQ(merge->toolTip(), "Add this collection to another as modes, e.g. a language, matching rows by position");
    ASSERT_TRUE(merge->menu());
    // A single & in an action's text marks a shortcut letter in Qt, so the name's own & has to be
    // doubled to be drawn.
    EXPECT_EQ(menuTitles(merge->menu()), std::vector<QString>({ "Screens && More" }));

    // Index 4 counts the separator at 3. The names checked below are unchanged because deleting is
    // left to the receiver of onDelete.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[4]).center());
    settle();
    EXPECT_EQ(deleteAsks, std::vector<UUID>({ titles->id }));
    EXPECT_EQ(names(), std::vector<std::string>({ "Titles", "Screens & More" }));

    menu = openMenu(titles->id);
    // Duplicate, unlike Delete, is carried out by the list itself: the copy goes right under its
    // source and becomes the selected collection, at index 1.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[1]).center());
    settle();
    EXPECT_EQ(names(), std::vector<std::string>({ "Titles", "Titles Copy", "Screens & More" }));
    EXPECT_EQ(shownRows(), names());
    EXPECT_EQ(document->selectedCollectionID.get(), document->collections.get()[1]->id);
    (void)screens;
}

TEST_F(CollectionListViewTest, MergingAsksWithTheSummaryAndCancelChangesNothing)
{
    // Stands in for real message boxes, so it has to exist before the first question. A question
    // stays pending until the test answers it with the index of a button.
    ScriptedDialogs dialogs;
    auto titles = add("Titles");
    auto screens = add("Screens");
    // One filled cell, so that the merge has a value to carry over.
    titles->setValue(DataValue::text("Hello"), titles->rows.get()[0].id, titles->fields.get()[0].id, en);

    list->planMerge(titles->id, titles->id);
    settle();
    EXPECT_FALSE(dialogs.hasPending()) << "a collection cannot be merged into itself";
    EXPECT_FALSE(list->pendingMerge());

    QMenu* menu = openMenu(titles->id);
    QMenu* targets = menu->actions()[2]->menu();
    targets->actions()[0]->trigger();
    menu->close();
    settle();
    ASSERT_TRUE(dialogs.hasPending());
    // The same plan is made again straight from the document, so the summary in the question can
    // be compared without spelling it out here.
    const auto plan = document->planMerge(*titles, *screens);
    EXPECT_EQ(dialogs.pending().messageRequest.text, "Merge “Titles” into “Screens”?");
    EXPECT_EQ(dialogs.pending().messageRequest.informativeText.toStdString(), plan->shownSummary());
    ASSERT_EQ(dialogs.pending().messageRequest.buttons.size(), 2u);
    EXPECT_EQ(dialogs.pending().messageRequest.buttons[0].title, "Merge");
    // Button 0 is "Merge", so 1 is the other of the two and calls the merge off: the pending plan
    // is dropped and both collections remain.
    dialogs.answerMessage({ 1 });
    settle();
    EXPECT_FALSE(list->pendingMerge());
    EXPECT_EQ(names(), std::vector<std::string>({ "Titles", "Screens" }));

    // Asked through the list this time, without the menu, and answered with Merge. The source
    // goes, the target stays and is selected, and a single undo brings the source back.
    list->planMerge(titles->id, screens->id);
    settle();
    dialogs.answerMessage({ 0 });
    settle();
    EXPECT_EQ(names(), std::vector<std::string>({ "Screens" }));
    EXPECT_EQ(document->selectedCollectionID.get(), screens->id);
    EXPECT_EQ(shownRows(), names());
    undo->undo();
    settle();
    EXPECT_EQ(shownRows(), std::vector<std::string>({ "Titles", "Screens" }));
}

TEST_F(CollectionListViewTest, DraggingARowMovesItToTheGapUnderThePointer)
{
    auto a = add("A");
    auto b = add("B");
    auto c = add("C");
    startDrag(a->id);
    ASSERT_TRUE(dragged);
    // The drag carries the collection's id as plain text, which is what the test with foreign data
    // imitates.
    EXPECT_EQ(dragged->text().toStdString(), a->id.toString());
    EXPECT_EQ(list->draggingID(), a->id);
    // The drag shows the row as it is drawn.
    EXPECT_EQ(rowDrag->pixmap().deviceIndependentSize(), QSizeF(list->row(a->id)->size()));
    EXPECT_TRUE(QRect(QPoint(), list->row(a->id)->size()).contains(rowDrag->hotSpot()));

    // Onto the upper half of the second row: gap 1, which leaves the order as it was.
    ASSERT_TRUE(dragOver({ inRow(a->id, 5), inRow(b->id, 6) }));
    // Gaps are counted from 0 above the first row, so 1 lies between A and B. For A that is the
    // gap just below itself: the drop is accepted and ends the drag, yet the order stays.
    EXPECT_EQ(list->dropSlot(), 1);
    EXPECT_TRUE(drop(inRow(b->id, 6)));
    EXPECT_EQ(names(), std::vector<std::string>({ "A", "B", "C" }));
    EXPECT_FALSE(list->draggingID());
    EXPECT_FALSE(list->dropSlot());

    // Exactly half way down the last row: gap 3, drawn under the last row.
    startDrag(a->id);
    ASSERT_TRUE(dragOver({ inRow(b->id, 20), inRow(c->id, 13) }));
    // A height of exactly one half belongs to the lower half, so this is the gap after C and not
    // 2, the one before it.
    EXPECT_EQ(list->dropSlot(), 3);
    const QRect last = list->row(c->id)->geometry();
    EXPECT_GT(list->dropLine().top(), last.bottom());
    EXPECT_EQ(list->dropLine().left(), last.left() + 4);
    // Read after the first drop, so the one step more belongs to this move alone.
    const std::size_t steps = undo->undoCount();
    EXPECT_TRUE(drop(inRow(c->id, 13)));
    // Gap 3 is counted with A still in the list. Once A is taken out of index 0 its new index is
    // 2, the last of three.
    EXPECT_EQ(names(), std::vector<std::string>({ "B", "C", "A" }));
    EXPECT_EQ(shownRows(), names());
    EXPECT_EQ(undo->undoCount(), steps + 1);
}

TEST_F(CollectionListViewTest, AMovedRowGlidesToItsNewPlaceAndOtherChangesPlaceRowsAtOnce)
{
    auto a = add("A");
    auto b = add("B");
    const QRect first = list->row(a->id)->geometry();
    const QRect second = list->row(b->id)->geometry();
    // Has to exist before the drop: from here on animations move only when the test advances them,
    // so the rows can be looked at in mid-glide.
    ManualAnimations animations;
    startDrag(a->id);
    ASSERT_TRUE(dragOver({ inRow(b->id, 20) }));
    EXPECT_TRUE(drop(inRow(b->id, 20)));
    EXPECT_EQ(names(), std::vector<std::string>({ "B", "A" }));
    // The document already has the new order, but no time has passed and A is still drawn where it
    // was.
    EXPECT_EQ(list->row(a->id)->geometry(), first);
    animations.advanceBy(springDurationMs / 2);
    EXPECT_GT(list->row(a->id)->y(), first.y());
    EXPECT_LT(list->row(a->id)->y(), second.y());
    // Together with the half above this makes one and a half durations, so the glide is surely
    // over.
    animations.advanceBy(springDurationMs);
    EXPECT_EQ(list->row(a->id)->geometry(), second);
    EXPECT_EQ(list->row(b->id)->geometry(), first);

    // A duplicate of B goes in under it and A stands one place lower at once.
    document->duplicateCollection(*b);
    settle();
    // The order is now B, its copy, A. The distance between the first two places is added to the
    // second one to get the third, and no time is advanced because nothing may glide here.
    EXPECT_EQ(list->row(a->id)->geometry(), second.translated(0, second.top() - first.top()));
}

TEST_F(CollectionListViewTest, DropsAreRefusedUnlessTheListsOwnDragIsUnderWay)
{
    auto a = add("A");
    auto b = add("B");
    QMimeData foreign;
    // The text is a valid id of this very list, so it is refused for lack of a drag under way and
    // not for what it says.
    foreign.setText(QString::fromStdString(a->id.toString()));
    EXPECT_FALSE(dragOver({ inRow(b->id, 20) }, &foreign));
    EXPECT_FALSE(drop(inRow(b->id, 20), &foreign));

    // A drag that ends without a drop on the list (cancelled, or dropped elsewhere) leaves
    // nothing behind that a later drop could move.
    startDrag(a->id);
    ASSERT_TRUE(dragOver({ inRow(b->id, 20) }));
    QDragLeaveEvent leave;
    QApplication::sendEvent(list->content(), &leave);
    // Leaving only takes away the gap, as the pointer may come back. endDrag() is what forgets the
    // dragged row.
    EXPECT_FALSE(list->dropSlot());
    list->endDrag();
    EXPECT_FALSE(list->draggingID());
    EXPECT_FALSE(dragOver({ inRow(b->id, 20) }, &foreign));
    EXPECT_FALSE(drop(inRow(b->id, 20), &foreign));
    // This drop carries the list's own data from the drag that has ended, which `rowDrag` still
    // keeps alive. It is refused as well, so the data alone is never enough.
    EXPECT_FALSE(drop(inRow(b->id, 20)));
    EXPECT_EQ(names(), std::vector<std::string>({ "A", "B" }));
}

// A wheel scroll moves rows under a resting pointer, and away from it; the platform tells them
// only when the pointer moves, so the list does.
TEST_F(CollectionListViewTest, AfterAWheelScrollTheRowUnderTheRestingPointerIsTheHoveredOne)
{
    std::vector<UUID> ids;
    // Thirty rows are far taller than the list's 400 pixels, so there is something to scroll.
    for (int i = 1; i <= 30; ++i)
        ids.push_back(add("Collection " + std::to_string(i))->id);
    // Back to the top, so that the third row is in view for the pointer.
    list->verticalScrollBar()->setValue(0);
    settle();
    // Turns null if the scroll deletes the row, which the check below relies on before it reads
    // the row again.
    QPointer<TreeRow> before = list->row(ids[2]);
    QCursor::setPos(before->mapToGlobal(QPoint(90, 13)));
    drainEvents();
    ASSERT_TRUE(before->isHovered());

    std::vector<TreeRow*> rows;
    for (const UUID& id : ids)
        rows.push_back(list->row(id));
    TreeRow* under = wheelUnderRestingPointer(*list, rows);
    ASSERT_TRUE(under && before);
    ASSERT_NE(under, before);
    EXPECT_FALSE(before->isHovered());
    EXPECT_TRUE(under->isHovered());
}
