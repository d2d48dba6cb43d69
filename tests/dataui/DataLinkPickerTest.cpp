/*
 * Checks which collection, row and field the data link picker starts on, previews, hints at and
 * finally hands out as a link. The early tests call the free functions behind the picker directly
 * on the fixture's document; the later ones drive the real widget with clicks, keys and the wheel.
 * Both rest on the same state: the scene's row link and the rows of two collections, which each
 * test changes before it asks. Widget tests drain the event queue after showing the picker or
 * changing the document, and only then read its entries.
 */
#include "ModesFixture.h"
#include "dataui/DataLinkPicker.h"
#include "dataui/DataLinkPickerRow.h"
#include "WheelUnderPointer.h"
#include "ui/Popover.h"

#include <QAbstractScrollArea>
#include <QScrollArea>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

class DataLinkPickerTest : public testing::Test, public ModesFixture {
protected:
    DataLinkPickerTest()
    {
        addTexts();
        // Added after Texts, so Texts stays the first collection, the one an unlinked scene falls
        // back to. The tests also count on this collection having a row without inserting one.
        other = document->addCollection("Other", { DataField { UUID(), "name", DataFieldType::text, true } });
    }

    DataLinkPickerSelection initial(const std::optional<DataLink>& current) const
    {
        return dataLinkInitialSelection(*document, scene(), current);
    }
    // The row is an index into the fixture's rows, and the field must belong to Texts, as the
    // lookup's result is dereferenced unchecked.
    std::string preview(int row, const UUID& field) const { return dataLinkValuePreview(*document, *texts, rows[row], *texts->field(field)); }
    // Column 0 holds the collections, 1 the rows and 2 the fields; titles come in the order shown.
    std::vector<QString> titles(const DataLinkPicker& picker, int column) const
    {
        std::vector<QString> result;
        for (DataLinkPickerRow* row : picker.entries(column))
            result.push_back(row->title());
        return result;
    }

    std::shared_ptr<DataCollection> other;
};

} // namespace

TEST_F(DataLinkPickerTest, DefaultRowAndInitialSelectionFollowTheLinkThenTheSceneThenTheFirstCollection)
{
    // Nothing links the scene to a row of its own choosing yet, so the first row is the default.
    EXPECT_EQ(dataLinkDefaultRow(scene(), *texts), rows[0]);
    scene().rowLink.set(SceneRowLink { texts->id, rows[2] });
    EXPECT_EQ(dataLinkDefaultRow(scene(), *texts), rows[2]);
    // The scene's link names a row of Texts, which says nothing about Other, so Other falls back
    // to its own first row.
    EXPECT_EQ(dataLinkDefaultRow(scene(), *other), other->rows.peek()[0].id);

    // The scene is still linked to rows[2], and the fixed link uses rows[1]. Neither is the first
    // row, so each expected value shows which rule produced it.
    struct Case {
        const char* name;
        std::optional<DataLink> current;
        DataLinkPickerSelection expected;
    } cases[] = {
        { "fixed row", DataLink { texts->id, titleField, rows[1] }, { texts->id, rows[1] } },
        { "follows the scene's row", DataLink { texts->id, titleField, std::nullopt }, { texts->id, rows[2] } },
        // A row that is gone counts as none: the default row is taken.
        { "row gone", DataLink { texts->id, titleField, UUID() }, { texts->id, rows[2] } },
        { "collection gone", DataLink { UUID(), titleField, rows[1] }, { texts->id, rows[2] } },
        { "not linked", std::nullopt, { texts->id, rows[2] } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(initial(c.current), c.expected);
    }
    // Without a row link: the first collection; a collection without rows has no row.
    scene().rowLink.set(std::nullopt);
    // The collection stays while its rows go, so the selection keeps the collection's id and has
    // an empty row.
    texts->removeRows({ rows[0], rows[1], rows[2] });
    EXPECT_EQ(initial(std::nullopt), (DataLinkPickerSelection { texts->id, std::nullopt }));
    EXPECT_EQ(initial(DataLink { texts->id, titleField, std::nullopt }), (DataLinkPickerSelection { texts->id, std::nullopt }));
    document->deleteCollection(texts->id);
    document->deleteCollection(other->id);
    // With no collection left, both halves of the selection are empty.
    EXPECT_EQ(initial(std::nullopt), DataLinkPickerSelection {});
}

TEST_F(DataLinkPickerTest, PreviewsShowTheFirstLineTheDefaultModesTextOrWhatIsMissing)
{
    // Leading blank lines are skipped: the two line breaks come first, yet the preview is "Hello",
    // not an empty line.
    texts->setValue(DataValue::text("\n\nHello\nWorld"), rows[0], titleField, de);
    EXPECT_EQ(preview(0, titleField), "Hello");
    // The Unicode line separator U+2028 ends the first line just as a newline does.
    texts->setValue(DataValue::text("Hola\u2028Mundo"), rows[0], titleField, de);
    EXPECT_EQ(preview(0, titleField), "Hola");
    // This row has no text in the mode shown, so the default mode's text stands in; the next row
    // has none in either and reads "Empty".
    EXPECT_EQ(preview(1, titleField), "Only English");
    EXPECT_EQ(preview(2, titleField), "Empty");
    EXPECT_EQ(preview(0, shotField), "No image");
    // The image id is freshly made and matches no stored image, so the preview reads the same as
    // for a cell with no value.
    texts->setValue(DataValue::image(UUID()), rows[0], shotField);
    EXPECT_EQ(preview(0, shotField), "No image");
}

TEST_F(DataLinkPickerTest, PickingFollowsTheScenesRowOnlyOnThatRowAndTheHintSaysWhich)
{
    scene().rowLink.set(SceneRowLink { texts->id, rows[0] });
    // Picking the scene's own row leaves the link's row empty, so the link follows later changes
    // of the scene's row. Any other row is stored in the link and stays fixed.
    EXPECT_EQ(dataLinkPick(scene(), texts->id, rows[0], titleField), (DataLink { texts->id, titleField, std::nullopt }));
    EXPECT_EQ(dataLinkPick(scene(), texts->id, rows[2], titleField), (DataLink { texts->id, titleField, rows[2] }));
    EXPECT_EQ(dataLinkPickerHint(*document, scene(), { texts->id, rows[0] }),
        "Follows the scene’s row: change the scene’s row and this layer updates.");
    EXPECT_EQ(dataLinkPickerHint(*document, scene(), { texts->id, rows[2] }), "Always shows “Row 3”, whatever row the scene uses.");
    // A row id that the collection does not hold gives the same hint as no row at all.
    EXPECT_EQ(dataLinkPickerHint(*document, scene(), { texts->id, UUID() }), "Pick a collection, a row and a column.");
    EXPECT_EQ(dataLinkPickerHint(*document, scene(), { texts->id, std::nullopt }), "Pick a collection, a row and a column.");
    EXPECT_EQ(dataLinkPickerHint(*document, scene(), {}), "Pick a collection, a row and a column.");
}

TEST_F(DataLinkPickerTest, ThePickerWalksCollectionRowAndColumnWithClicksAndKeys)
{
    scene().rowLink.set(SceneRowLink { texts->id, rows[0] });
    std::vector<DataLink> picked;
    DataLinkPicker picker(*document, scene().id, { DataFieldType::text, DataFieldType::longText }, DataLink { texts->id, titleField, std::nullopt },
        [&](const DataLink& link) { picked.push_back(link); });
    picker.show();
    drainEvents();
    EXPECT_FALSE(picker.showsEmptyState());
    EXPECT_EQ(titles(picker, 0), (std::vector<QString> { "Texts", "Other" }));
    EXPECT_TRUE(picker.entries(0)[0]->isSelected());
    // The third row has no text to be named by, so its position names it: index 2 becomes "Row 3".
    EXPECT_EQ(titles(picker, 1), (std::vector<QString> { "Hallo", "Only English", "Row 3" }));
    EXPECT_EQ(picker.entries(1)[0]->detail(), "Scene row");
    EXPECT_TRUE(picker.entries(1)[0]->isSelected());
    // An assertion that stops the test, because the lines below index both entries.
    ASSERT_EQ(picker.entries(2).size(), 2u);
    EXPECT_TRUE(picker.entries(2)[0]->isSelected());
    EXPECT_EQ(picker.entries(2)[0]->detail(), "Hallo");
    // The image column cannot be shown on a text layer.
    EXPECT_FALSE(picker.entries(2)[1]->isEnabled());
    EXPECT_TRUE(picker.entries(2)[1]->toolTip().contains("Image can’t be shown on this layer"));

    // Choosing a row only moves the selection and refreshes the hint and the field previews; a
    // link is handed out when a field is chosen.
    QTest::mouseClick(picker.entries(1)[2], Qt::LeftButton);
    EXPECT_EQ(picker.selection().rowID, rows[2]);
    EXPECT_EQ(picker.hintLabel()->text(), "Always shows “Row 3”, whatever row the scene uses.");
    EXPECT_EQ(picker.entries(2)[0]->detail(), "Empty");
    QTest::mouseClick(picker.entries(2)[1], Qt::LeftButton);
    // Covers both clicks so far: the one on a row and the one on the disabled image field.
    EXPECT_TRUE(picked.empty());
    QTest::mouseClick(picker.entries(2)[0], Qt::LeftButton);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked.back(), (DataLink { texts->id, titleField, rows[2] }));

    // A collection without rows: "No rows yet", and the columns wait for a row.
    other->removeRows({ other->rows.peek()[0].id });
    QTest::mouseClick(picker.entries(0)[1], Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(picker.placeholder(1), "No rows yet");
    EXPECT_EQ(picker.placeholder(2), "Pick a row");
    EXPECT_TRUE(picker.entries(2).empty());

    // Keys: Left and Right move between columns, Up and Down along one, Return chooses.
    picker.entries(0)[1]->setFocus();
    // The arrow moves only the focus; the selection stays on Other until Return.
    QTest::keyClick(picker.entries(0)[1], Qt::Key_Up);
    EXPECT_TRUE(picker.entries(0)[0]->hasFocus());
    QTest::keyClick(picker.entries(0)[0], Qt::Key_Return);
    drainEvents();
    // Coming back to Texts starts again at the scene's row, rows[0], not at rows[2], which was
    // clicked earlier.
    EXPECT_EQ(picker.selection(), (DataLinkPickerSelection { texts->id, rows[0] }));
    // The focus widget is asked for again with each key, since the key before moved it: from
    // collections to rows, then from rows to fields.
    QTest::keyClick(picker.focusWidget(), Qt::Key_Right);
    QTest::keyClick(picker.focusWidget(), Qt::Key_Right);
    ASSERT_EQ(picker.focusWidget(), picker.entries(2)[0]);
    QTest::keyClick(picker.focusWidget(), Qt::Key_Return);
    ASSERT_EQ(picked.size(), 2u);
    // The same field as the first pick, but now on the scene's row, so the link carries no row.
    EXPECT_EQ(picked.back(), (DataLink { texts->id, titleField, std::nullopt }));

    // The selected row deleted while the picker is open: no link to it is built.
    texts->removeRows({ rows[0] });
    // The picker hears of the deletion through the event queue, so its columns are read only after
    // this.
    drainEvents();
    EXPECT_EQ(picker.placeholder(2), "Pick a row");
    EXPECT_EQ(picker.hintLabel()->text(), "Pick a collection, a row and a column.");
}

// Opened in its popover, as the inspector opens it, the picker has the keys on its first entry:
// the arrows walk the columns and Return chooses, with no click first.
TEST_F(DataLinkPickerTest, InItsPopoverTheKeysStartOnTheFirstEntry)
{
    QWidget window;
    window.setGeometry(300, 200, 900, 500);
    auto* anchor = new QWidget(&window);
    anchor->setGeometry(820, 200, 40, 24);
    window.show();
    window.activateWindow();
    // Qt reports a focus widget only while one of the application's windows is active, so the keys
    // below would have no target without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Declared before the popover, so it outlives it; the callback writes to it by reference.
    std::vector<DataLink> picked;
    Popover popover(&window);
    auto* picker = new DataLinkPicker(*document, scene().id, { DataFieldType::text }, std::nullopt, [&](const DataLink& link) { picked.push_back(link); });
    popover.setContent(picker);
    popover.showFor(anchor);
    ASSERT_TRUE(spinUntil([&] { return popover.isVisible(); }));
    ASSERT_EQ(QApplication::focusWidget(), picker->entries(0).front());

    // Down to "Other", Return chooses it and keeps the keys there, Right twice to its field.
    for (const int key : { Qt::Key_Down, Qt::Key_Return, Qt::Key_Right, Qt::Key_Right, Qt::Key_Return })
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    EXPECT_EQ(picker->selection().collectionID, other->id);
    ASSERT_EQ(picked.size(), 1u);
    // The scene does not use a row of Other, so the link stores the row, though it was preselected
    // and not picked by hand.
    EXPECT_EQ(picked.back(), (DataLink { other->id, other->fields.peek()[0].id, other->rows.peek()[0].id }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(spinUntil([&] { return !popover.isVisible(); }));
}

TEST_F(DataLinkPickerTest, WithoutCollectionsOnlyTheEmptyStateShows)
{
    document->deleteCollection(texts->id);
    document->deleteCollection(other->id);
    DataLinkPicker picker(*document, scene().id, { DataFieldType::image }, std::nullopt, [](const DataLink&) {});
    picker.show();
    drainEvents();
    EXPECT_TRUE(picker.showsEmptyState());
    EXPECT_EQ(picker.selection(), DataLinkPickerSelection {});
    // The width holds even when there are no columns to fill it.
    EXPECT_EQ(picker.width(), 600);
}

// The columns' lists are see-through: the popover's card shows behind them, not the window's colour.
TEST_F(DataLinkPickerTest, TheColumnsShowTheCardBehindThem)
{
    DataLinkPicker picker(*document, scene().id, { DataFieldType::text }, std::nullopt, [](const DataLink&) {});
    picker.show();
    drainEvents();
    const QList<QScrollArea*> columns = picker.findChildren<QScrollArea*>();
    // Stops here unless there is one scroll area for each column, so the loop cannot pass on an
    // empty list.
    ASSERT_EQ(columns.size(), 3);
    for (QScrollArea* column : columns) {
        EXPECT_FALSE(column->viewport()->autoFillBackground());
        // QScrollArea::setWidget turns this on for the widget it is given, so it has to be off
        // afterwards. The viewport and the content both lie over the card, and either one filled
        // would hide it.
        EXPECT_FALSE(column->widget()->autoFillBackground());
    }
}

// The platform tells rows of the pointer only when it moves, so a column scrolled by the wheel
// under a resting pointer gives it to them again.
TEST_F(DataLinkPickerTest, AfterAWheelScrollTheRowUnderTheRestingPointerIsTheHoveredOne)
{
    // Together with the fixture's three rows this makes 33, enough for the column to scroll.
    for (int i = 0; i < 30; ++i)
        texts->insertRow(DataRow { UUID(), {} });
    DataLinkPicker picker(*document, scene().id, { DataFieldType::text }, std::nullopt, [](const DataLink&) {});
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    drainEvents();
    // Hides the fixture's rows of the same name: these are the widgets, not the ids.
    const std::vector<DataLinkPickerRow*> rows = picker.entries(1);
    ASSERT_GT(rows.size(), 30u);
    // Three steps up: from the row to the list that holds it, to the viewport, to the scroll area.
    // Another layer in between would make the cast fail, which the next line catches.
    auto* column = qobject_cast<QAbstractScrollArea*>(rows[0]->parentWidget()->parentWidget()->parentWidget());
    ASSERT_TRUE(column);
    // Turns null if scrolling destroys the row, so the check after the wheel can tell before it is
    // used.
    QPointer<DataLinkPickerRow> before = rows[0];
    QCursor::setPos(before->mapToGlobal(QPoint(20, before->height() / 2)));
    drainEvents();
    // The row must be hovered first, or finding it not hovered after the scroll would prove
    // nothing.
    ASSERT_TRUE(before->isHovered());

    DataLinkPickerRow* under = wheelUnderRestingPointer(*column, rows);
    ASSERT_TRUE(under && before);
    // If the same row were still under the pointer, the column would not have scrolled far enough
    // to test anything.
    ASSERT_NE(under, before);
    EXPECT_FALSE(before->isHovered());
    EXPECT_TRUE(under->isHovered());
}
