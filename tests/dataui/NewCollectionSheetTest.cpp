/*
 * Drives the new-collection sheet with key and mouse events and checks both the sheet and the
 * document it leaves behind, beside table tests of the functions that validate fields and compute
 * the list's height and the sheet's top. The fixture opens a sheet over a shown host window and
 * hands it a callback that counts its calls and keeps the collection it is given, null after a
 * cancel. A test then reads the outcome from those two values and from the document's collection
 * count. Input is usually followed by drainEvents(), since closing, layout and focus changes may
 * still be queued when the event call returns.
 */
#include "ModesFixture.h"
#include "dataui/NewCollectionSheet.h"
#include "ui/PanelIconButton.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

// The field is always localized and has an id of its own, so in the validation cases only the
// names differ in a way that matters.
DataField sheetField(std::string name, DataFieldType type = DataFieldType::text)
{
    return DataField { UUID(), std::move(name), type, true };
}

// addTexts() is not called here, so the document starts without collections and the tests can
// count from zero.
class NewCollectionSheetTest : public testing::Test, public ModesFixture {
protected:
    NewCollectionSheetTest()
    {
        host.resize(600, 500);
        host.show();
    }

    // A second call in one test destroys the sheet of the first, so references and row pointers
    // taken from it must not be used afterwards. The counter and the stored collection carry over
    // and are not reset.
    NewCollectionSheet& openSheet()
    {
        sheet = std::make_unique<NewCollectionSheet>(
            document,
            [this](std::shared_ptr<DataCollection> collection) {
                // Runs on a cancel too, with a null collection, so the count tells that the sheet
                // finished and the pointer tells how.
                ++doneCount;
                done = std::move(collection);
            },
            &host);
        sheet->open();
        drainEvents();
        return *sheet;
    }

    std::size_t collectionCount() const { return document->collections.get().size(); }
    // The message and a disabled Create button belong together, so both are required. isHidden()
    // asks only about the label itself, whatever the state of its parents.
    bool showsMessage(const char* text) const
    {
        return !sheet->validationLabel()->isHidden() && sheet->validationLabel()->text() == text && !sheet->createButton()->isEnabled();
    }
    // Goes through key events rather than setText(), so the sheet reacts to each intermediate text
    // as it would for a user. Backspace on the full selection empties the field before the new
    // text is typed.
    void retype(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    // Chooses an item of the open "Add Field" menu with the pointer.
    void chooseAddField(int item)
    {
        QTest::mouseClick(sheet->addFieldButton(), Qt::LeftButton);
        QMenu* menu = sheet->addFieldMenu();
        // A failed assertion leaves only this helper; the calling test runs on and fails at its
        // own checks.
        ASSERT_TRUE(menu);
        // The item is an index into these three actions: 0 adds text, 1 long text and 2 an image.
        ASSERT_EQ(menu->actions().size(), 3);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[item]).center());
        drainEvents();
    }

    QWidget host;
    // Declared after the host so that it is destroyed first. The host is the sheet's parent and
    // would otherwise delete the sheet before this pointer does so again.
    std::unique_ptr<NewCollectionSheet> sheet;
    std::shared_ptr<DataCollection> done;
    int doneCount = 0;
};

} // namespace

TEST(NewCollectionValidation, BlankNamesComeBeforeDuplicatesAndCaseCounts)
{
    struct Case {
        std::vector<std::string> names;
        std::optional<std::string> message;
    };
    // Names are compared trimmed but with their case: "title " becomes "title" and clashes with
    // the first, while "Title" and "title" stay apart. No message means the fields are valid.
    const Case cases[] = {
        { { "title", "excerpt", "screenshot" }, std::nullopt },
        { { "title", "" }, "Every field needs a name." },
        { { "title", " \t\n" }, "Every field needs a name." },
        { { "title", "title " }, "Field names must be unique." },
        { { "Title", "title" }, std::nullopt },
        // A blank name is told first, even beside two equal ones.
        { { "a", "a", " " }, "Every field needs a name." },
        { { "only" }, std::nullopt },
    };
    for (const Case& c : cases) {
        std::vector<DataField> fields;
        for (const std::string& name : c.names)
            fields.push_back(sheetField(name));
        EXPECT_EQ(newCollectionValidationMessage(fields), c.message) << testing::PrintToString(c.names);
    }
}

TEST_F(NewCollectionSheetTest, OpensWithTheDefaultNameAndFieldsAndCreateEnabled)
{
    NewCollectionSheet& s = openSheet();
    EXPECT_EQ(s.width(), 460);
    EXPECT_EQ(s.windowModality(), Qt::WindowModal);
    EXPECT_EQ(s.nameField()->text(), "Collection");
    EXPECT_TRUE(s.nameField()->hasFocus());
    ASSERT_EQ(s.fieldRows().size(), 3u);
    const char* names[] = { "title", "excerpt", "screenshot" };
    const DataFieldType types[] = { DataFieldType::text, DataFieldType::longText, DataFieldType::image };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.fieldRows()[i].name->text(), names[i]);
        EXPECT_EQ(s.fieldRows()[i].name->placeholderText(), "Field name");
        // The combo box keeps the type as an integer in its item data, so the check does not
        // depend on the item's wording.
        EXPECT_EQ(DataFieldType(s.fieldRows()[i].type->currentData().toInt()), types[i]);
        EXPECT_TRUE(s.fieldRows()[i].remove->isEnabled());
        EXPECT_EQ(s.fieldRows()[i].remove->accessibleName(), "Remove Field");
    }
    EXPECT_EQ(s.fieldRows()[0].type->itemText(1), "Long Text");
    EXPECT_TRUE(s.validationLabel()->isHidden());
    EXPECT_TRUE(s.createButton()->isEnabled());
    EXPECT_TRUE(s.createButton()->isDefault());
}

TEST_F(NewCollectionSheetTest, TheMessageFollowsEveryKeystrokeAndReturnWaitsForValidFields)
{
    NewCollectionSheet& s = openSheet();
    // Held across all the edits below, which works only as long as typing does not rebuild the
    // rows.
    QLineEdit* excerpt = s.fieldRows()[1].name;
    // Three spaces are text to the line edit but a blank name once trimmed, so Return must neither
    // create a collection nor run the callback.
    retype(excerpt, "   ");
    EXPECT_TRUE(showsMessage("Every field needs a name."));
    QTest::keyClick(excerpt, Qt::Key_Return);
    drainEvents();
    EXPECT_EQ(collectionCount(), 0u);
    EXPECT_EQ(doneCount, 0);

    retype(excerpt, "title ");
    EXPECT_TRUE(showsMessage("Field names must be unique."));
    // Backspace takes the trailing space and leaves "title", still a duplicate of the first field;
    // the "S" then makes it "titleS", which is unique.
    QTest::keyClick(excerpt, Qt::Key_Backspace);
    QTest::keyClicks(excerpt, "S");
    EXPECT_TRUE(s.validationLabel()->isHidden());
    EXPECT_TRUE(s.createButton()->isEnabled());
    EXPECT_EQ(s.fields()[1].name, "titleS");
}

TEST_F(NewCollectionSheetTest, AddedFieldsAreNamedByKindAndOnlyImagesAreShared)
{
    NewCollectionSheet& s = openSheet();
    // The sheet starts with three fields, so the new one has index 3. Its name "text" differs from
    // the default names, and Create stays enabled.
    chooseAddField(1);
    ASSERT_EQ(s.fields().size(), 4u);
    EXPECT_EQ(s.fields()[3].name, "text");
    EXPECT_EQ(s.fields()[3].type, DataFieldType::longText);
    EXPECT_TRUE(s.fields()[3].isLocalized);
    EXPECT_TRUE(s.createButton()->isEnabled());

    chooseAddField(2);
    EXPECT_EQ(s.fields()[4].name, "image");
    EXPECT_FALSE(s.fields()[4].isLocalized);

    // Plain text is named "text" as well, which clashes with the long text field at index 3. Added
    // names are not numbered, so the user has to rename one.
    chooseAddField(0);
    EXPECT_EQ(s.fields()[5].name, "text");
    EXPECT_EQ(s.fieldRows().size(), 6u);
    EXPECT_TRUE(showsMessage("Field names must be unique."));
}

TEST_F(NewCollectionSheetTest, TheLastFieldCannotBeRemoved)
{
    NewCollectionSheet& s = openSheet();
    QTest::mouseClick(s.fieldRows()[0].remove, Qt::LeftButton);
    drainEvents();
    // The rows are read again because they moved up: the first click removed "title", so row 0 is
    // now "excerpt", and "screenshot" is what remains.
    QTest::mouseClick(s.fieldRows()[0].remove, Qt::LeftButton);
    drainEvents();
    ASSERT_EQ(s.fields().size(), 1u);
    EXPECT_EQ(s.fields()[0].name, "screenshot");
    ASSERT_EQ(s.fieldRows().size(), 1u);
    EXPECT_FALSE(s.fieldRows()[0].remove->isEnabled());
    // A disabled button ignores the click, so the sheet keeps at least one field.
    QTest::mouseClick(s.fieldRows()[0].remove, Qt::LeftButton);
    EXPECT_EQ(s.fields().size(), 1u);
}

TEST_F(NewCollectionSheetTest, ReturnCreatesWithTrimmedNamesAndTheRetypedFieldStaysShared)
{
    NewCollectionSheet& s = openSheet();
    retype(s.nameField(), "  Screens \t");
    QComboBox* type = s.fieldRows()[2].type;
    type->setFocus();
    // Home picks the first type, text, for the screenshot field. The change of type leaves its
    // localized flag alone, so it is still shared as the image was.
    QTest::keyClick(type, Qt::Key_Home);
    retype(s.fieldRows()[0].name, " headline ");
    QTest::keyClick(s.fieldRows()[0].name, Qt::Key_Return);
    drainEvents();

    ASSERT_EQ(doneCount, 1);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->name.get(), "Screens");
    const std::vector<DataField>& fields = done->fields.get();
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0].name, "headline");
    EXPECT_EQ(fields[2].name, "screenshot");
    EXPECT_EQ(fields[2].type, DataFieldType::text);
    EXPECT_FALSE(fields[2].isLocalized);
    // Creating also selects the new collection and the single row it starts with.
    EXPECT_EQ(document->selectedCollectionID.get(), done->id);
    ASSERT_EQ(done->rows.get().size(), 1u);
    EXPECT_EQ(document->selectedRowIDs.get(), std::unordered_set<UUID>({ done->rows.get()[0].id }));

    // settle() moves the manual clock on to close the undo burst; a single undo then takes back
    // the whole creation.
    settle();
    undo->undo();
    EXPECT_EQ(collectionCount(), 0u);
}

TEST_F(NewCollectionSheetTest, EscapeCancelsAndATakenNameIsNumbered)
{
    // Takes the sheet's default name in advance, so the second sheet below has to number its own.
    document->addCollection("Collection", DataCollection::defaultFields());
    NewCollectionSheet& first = openSheet();
    QTest::keyClick(first.nameField(), Qt::Key_Escape);
    drainEvents();
    EXPECT_EQ(doneCount, 1);
    EXPECT_FALSE(done);
    EXPECT_EQ(collectionCount(), 1u);

    // This destroys the cancelled sheet, so "first" is not valid from here on.
    NewCollectionSheet& second = openSheet();
    QTest::mouseClick(second.createButton(), Qt::LeftButton);
    drainEvents();
    ASSERT_TRUE(done);
    EXPECT_EQ(done->name.get(), "Collection 2");
    EXPECT_EQ(collectionCount(), 2u);
}

TEST_F(NewCollectionSheetTest, APresentedSheetIsOneAtATimeAndClosesItselfWhenDone)
{
    // A QPointer, because a presented sheet deletes itself and the test watches for the pointer
    // turning null.
    QPointer<NewCollectionSheet> shown = NewCollectionSheet::present(document, &host);
    drainEvents();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(NewCollectionSheet::present(document, &host), shown.data());
    QTest::keyClick(shown->nameField(), Qt::Key_Return);
    drainEvents();
    // Delivers the pending deleteLater() at once instead of waiting for an event loop to get to
    // it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(shown);
    EXPECT_EQ(collectionCount(), 1u);
    QPointer<NewCollectionSheet> again = NewCollectionSheet::present(document, &host);
    EXPECT_TRUE(again);
    // Closing by rejection deletes the sheet as well, but the count stays at the one collection
    // made before.
    again->reject();
    drainEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(again);
    EXPECT_EQ(collectionCount(), 1u);
}

// Tab goes through the sheet as it reads: the name, each field's name, type and remove button,
// "Add Field", then Cancel and Create; a field added later takes its place in that order.
TEST_F(NewCollectionSheetTest, TabFollowsTheSheetFromTopToBottom)
{
    openSheet();
    chooseAddField(0);
    const std::vector<NewCollectionSheet::FieldRow>& rows = sheet->fieldRows();
    ASSERT_EQ(rows.size(), 4u);
    std::vector<QWidget*> expected { sheet->nameField() };
    for (const NewCollectionSheet::FieldRow& row : rows)
        expected.insert(expected.end(), { row.name, row.type, static_cast<QWidget*>(row.remove) });
    // The name field comes again at the end to check that Tab wraps around. With four rows this
    // makes 1 + 12 + 4 = 17 entries, reached with 16 Tabs.
    expected.insert(expected.end(), { sheet->addFieldButton(), sheet->cancelButton(), sheet->createButton(), sheet->nameField() });

    sheet->nameField()->setFocus();
    std::vector<QWidget*> visited { sheet->focusWidget() };
    for (std::size_t i = 1; i < expected.size(); ++i) {
        // Each Tab goes to the widget that has the focus now, so one wrong step shows in the rest
        // of the visited list too.
        QTest::keyClick(sheet->focusWidget(), Qt::Key_Tab);
        visited.push_back(sheet->focusWidget());
    }
    EXPECT_EQ(visited, expected);
}

TEST(NewCollectionFieldList, TakesAllItsRowsUntilTheScreenIsFullThenWhatIsLeft)
{
    const struct {
        const char* name;
        int rows, rest, screen;
        int height;
    } cases[] = {
        { "room to spare", 150, 300, 800, 150 },
        { "fills the screen exactly", 500, 300, 800, 500 },
        { "taller than the room", 600, 300, 800, 500 },
        { "no room at all keeps one row", 600, 790, 800, 30 },
        { "a short list on a small screen", 20, 790, 800, 20 },
    };
    // The list gets its rows' height, limited to the screen less the rest of the sheet, but that
    // limit is never under one row, here 30. For 600, 790 and 800 the room is 10, so the limit
    // becomes 30; rows of only 20 still get 20.
    for (const auto& c : cases)
        EXPECT_EQ(newCollectionFieldListHeight(c.rows, c.rest, c.screen, 30), c.height) << c.name;
}

// Every field added through the menu makes the sheet taller by its row and the spacing, and moves
// nothing above the list; once the sheet reaches the screen's height, the list scrolls to the new row.
TEST_F(NewCollectionSheetTest, EachAddedFieldGrowsTheSheetByItsRowAndTheGapUnderTheTitleStays)
{
    NewCollectionSheet& s = openSheet();
    QLabel* title = nullptr;
    for (QLabel* label : s.findChildren<QLabel*>())
        if (label->text() == "New Collection")
            title = label;
    ASSERT_TRUE(title);
    // The distance itself does not matter; it is measured once and must stay the same after each
    // added field.
    const auto gapUnderTitle = [&] { return s.nameField()->mapTo(&s, QPoint()).y() - title->geometry().bottom(); };
    // Resizing and layout may take several rounds of events. The sheet counts as settled when its
    // last row has a height and the layout fills the sheet's current height; measuring sooner
    // could read old sizes. The last row is looked up on each call because it changes.
    const auto laidOut = [&] {
        const QWidget* last = s.fieldRows().back().row;
        return last->isVisible() && last->height() > 0 && s.layout()->geometry().height() == s.height();
    };
    ASSERT_TRUE(QTest::qWaitFor(laidOut));
    const int gap = gapUnderTitle();
    const int rowHeight = s.fieldRows()[0].row->height();
    EXPECT_EQ(s.fieldRows()[1].row->y() - s.fieldRows()[0].row->y(), rowHeight + 8);
    const int screenHeight = s.screen()->availableGeometry().height();

    bool scrolled = false;
    for (int added = 1; added <= 30 && !scrolled; ++added) {
        const int before = s.height();
        chooseAddField(0);
        // Named apart as it is added (its name is selected), so no message joins the sheet.
        QTest::keyClicks(s.fieldRows().back().name, QStringLiteral("field %1").arg(added));
        ASSERT_TRUE(s.validationLabel()->isHidden()) << added;
        ASSERT_TRUE(QTest::qWaitFor(laidOut)) << added;
        EXPECT_EQ(gapUnderTitle(), gap) << added;
        // The window's frame shares the screen's height.
        const int frame = s.frameGeometry().height() - s.height();
        EXPECT_LE(s.height() + frame, screenHeight) << added;
        // While another row, the spacing of 8 and the frame still fit, the sheet must grow by
        // exactly that much: from 400 with rows of 30 to 438. The first field that does not fit
        // ends the loop.
        if (before + rowHeight + 8 + frame <= screenHeight) {
            EXPECT_EQ(s.height(), before + rowHeight + 8) << added;
            EXPECT_EQ(s.fieldRows().back().row->height(), rowHeight) << added;
        } else {
            scrolled = true;
        }
    }
    // Thirty added fields have to be enough to fill the screen, otherwise the scrolling was never
    // reached.
    ASSERT_TRUE(scrolled);
    // The new row, focused for its name, is scrolled into view.
    QScrollArea* list = s.fieldScrollArea();
    EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
    const QWidget* last = s.fieldRows().back().row;
    // Scrolling may follow the layout later, so this waits until the whole row lies inside the
    // viewport.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const QRect shown = QRect(last->mapTo(list->viewport(), QPoint()), last->size());
        return list->viewport()->rect().contains(shown);
    }));
}

TEST(NewCollectionSheetPlace, StaysWhereItIsUntilItWouldEndBelowTheScreen)
{
    const struct {
        const char* name;
        int top, height;
        int placed;
    } cases[] = {
        { "room below", 100, 400, 100 },
        { "ends at the foot exactly", 400, 400, 400 },
        { "would end below: moves up", 500, 400, 400 },
        { "as tall as the screen", 300, 800, 0 },
        { "taller than the screen keeps its top on it", 300, 900, 0 },
        { "above the screen comes down", -50, 400, 0 },
    };
    // The sheet's foot is held at the screen's bottom first and its top at the screen's top last,
    // so the top wins. A height of 900 at 300 gives 800 - 900 = -100, which becomes 0.
    for (const auto& c : cases)
        EXPECT_EQ(newCollectionSheetTop(c.top, c.height, 0, 800), c.placed) << c.name;
    // The last two arguments are the screen's top and bottom, not its top and height: 1000 - 400 =
    // 600.
    EXPECT_EQ(newCollectionSheetTop(900, 400, 100, 1000), 600) << "a screen that starts lower";
}

// Wherever the sheet was opened, adding fields never takes its buttons off the screen: it grows
// until it is as tall as the screen, moving up when it reaches the screen's foot, and then its list
// scrolls.
TEST_F(NewCollectionSheetTest, ManyFieldsKeepTheSheetAndItsButtonsOnTheScreen)
{
    // At the top, a little lower and far down, so the sheet reaches the foot of the screen after
    // different numbers of added fields.
    for (const int openedAt : { 0, 150, 400 }) {
        SCOPED_TRACE(openedAt);
        NewCollectionSheet& s = openSheet();
        s.move(s.x(), openedAt);
        drainEvents();
        const QRect screen = s.screen()->availableGeometry();
        for (int added = 1; added <= 30; ++added) {
            s.addField(DataFieldType::text);
            QTest::keyClicks(s.fieldRows().back().name, QStringLiteral("field %1").arg(added));
            drainEvents();
            // Checked after each field and not just at the end, since the sheet could leave the
            // screen for one step while it grows.
            EXPECT_TRUE(screen.contains(s.frameGeometry())) << added;
            for (const QWidget* button : { static_cast<QWidget*>(s.addFieldButton()), static_cast<QWidget*>(s.cancelButton()),
                     static_cast<QWidget*>(s.createButton()) }) {
                const QRect place(button->mapToGlobal(QPoint()), button->size());
                EXPECT_TRUE(screen.contains(place)) << added;
            }
        }
        EXPECT_GT(s.fieldScrollArea()->verticalScrollBar()->maximum(), 0);
        QTest::keyClick(s.createButton(), Qt::Key_Space);
        drainEvents();
        ASSERT_TRUE(done);
        // The three default fields and the thirty added ones.
        EXPECT_EQ(done->fields.get().size(), 33u);
    }
}

// Return presses the button the keys are on: Tab to Cancel and Return creates nothing; in a
// field it creates.
TEST_F(NewCollectionSheetTest, ReturnPressesTheButtonWithTheKeysElseCreate)
{
    openSheet();
    sheet->nameField()->setFocus();
    // From the name it takes 11 Tabs: nine stops in the three rows, "Add Field", then Cancel. The
    // bound of 40 keeps a broken tab order from looping forever.
    for (int i = 0; i < 40 && sheet->focusWidget() != sheet->cancelButton(); ++i)
        QTest::keyClick(sheet->focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(sheet->focusWidget(), sheet->cancelButton());
    QTest::keyClick(sheet->focusWidget(), Qt::Key_Return);
    drainEvents();
    EXPECT_EQ(doneCount, 1);
    EXPECT_FALSE(done);
    EXPECT_EQ(collectionCount(), 0u);

    openSheet();
    // One Tab leads to the first field's name, a line edit, so Return there falls to Create.
    QTest::keyClick(sheet->nameField(), Qt::Key_Tab);
    QTest::keyClick(sheet->focusWidget(), Qt::Key_Return);
    drainEvents();
    // The count goes on from the cancelled sheet, so 2 means one call for each sheet.
    EXPECT_EQ(doneCount, 2);
    EXPECT_TRUE(done);
    EXPECT_EQ(collectionCount(), 1u);
}
