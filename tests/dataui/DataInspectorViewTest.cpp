/*
 * Drives the data inspector with mouse clicks and key presses, then checks both the widgets and
 * the document behind them. The fixture selects a collection before it builds the view, so a test
 * starts with its sections in place. An action goes from a button to its open menu, then either
 * straight to the document or to a scripted dialog that waits for an answer. Widgets are read
 * after settle(), and rows and fields are looked up again by index because edits can move or
 * replace them.
 */
#include "ModesFixture.h"
#include "dataui/CollectionSection.h"
#include "dataui/DataInspectorView.h"
#include "dataui/FieldRow.h"
#include "dataui/FieldsSection.h"
#include "dataui/RowSection.h"
#include "ui/ApplicationStyle.h"
#include "ui/PanelIconButton.h"
#include "ui/ScriptedDialogs.h"
#include "ui/SymbolView.h"
#include "ui/TabularLabel.h"
#include "support/TabWalk.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

using Change = FieldsSection::PendingChange;

class DataInspectorViewTest : public testing::Test, public ModesFixture {
protected:
    DataInspectorViewTest()
    {
        // addTexts() has to come first, because the next line dereferences texts.
        addTexts();
        document->selectCollection(*texts);
        inspector = std::make_unique<DataInspectorView>(*document);
        inspector->resize(300, 700);
        inspector->show();
        settle();
    }

    // Looks the collection up by id on each call, so the result is what the document holds now,
    // also after an undo. The callers dereference it unchecked and so need the collection to
    // exist.
    std::shared_ptr<DataCollection> current() const { return document->collection(texts->id); }
    // Returns a copy, so a field taken before an edit keeps its old name and type. at() checks the
    // index, and a negative one becomes a huge size_t.
    DataField field(int index) const { return current()->fields.get().at(std::size_t(index)); }
    std::vector<std::string> fieldNames() const
    {
        std::vector<std::string> names;
        for (const DataField& f : current()->fields.get())
            names.push_back(f.name);
        return names;
    }
    // Asks the section for its rows on each call. After a move or a change of selection an index
    // can mean another row, so call this again instead of keeping the pointer.
    FieldRow* fieldRow(int index) const { return inspector->fieldsSection()->rows().at(std::size_t(index)); }
    // Chooses an item of a menu with the pointer.
    void choose(QMenu* menu, const QString& title)
    {
        // A failed ASSERT leaves only this helper, which must return void for that. The calling
        // test goes on, and its own checks then fail as well.
        ASSERT_TRUE(menu);
        for (QAction* action : menu->actions()) {
            if (action->text() == title) {
                // The click goes to the middle of the item's rectangle, so the menu must already
                // be open. Choosing an item closes the menu, so neither menu nor action is used
                // after this line.
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                settle();
                return;
            }
        }
        FAIL() << "no item " << title.toStdString();
    }
    // Matches the whole text and gives null when nothing fits. The tests dereference the result
    // directly, so a renamed menu item has to be renamed there too.
    QAction* item(QMenu* menu, const QString& title) const
    {
        for (QAction* action : menu->actions()) {
            if (action->text() == title)
                return action;
        }
        return nullptr;
    }
    void openOptionsAndChoose(int row, const QString& title)
    {
        // The menu has to be opened before openMenu() is asked for it. choose() settles at the
        // end, so a confirmation set off by the item is already pending when this returns.
        QTest::mouseClick(fieldRow(row)->optionsButton(), Qt::LeftButton);
        choose(fieldRow(row)->openMenu(), title);
    }
    void retypeTo(int row, const QString& title)
    {
        // openMenu() serves the type button as well as the options button, so the menu it gives
        // depends on which one was clicked last.
        QTest::mouseClick(fieldRow(row)->typeButton(), Qt::LeftButton);
        choose(fieldRow(row)->openMenu(), title);
    }

    // Members are destroyed in reverse order: the inspector goes first, while the dialogs and the
    // fixture's document still exist. Keep inspector declared last.
    ScriptedDialogs dialogs;
    std::unique_ptr<DataInspectorView> inspector;
};

} // namespace

TEST(FieldsSectionChanges, IdentifiersAndQuestionsNameTheFieldTheTypeAndTheDefaultMode)
{
    const DataField title { *UUID::fromString("6F9619FF-8B86-D011-B42D-00C04FC964FF"), "title", DataFieldType::text, true };
    struct Case {
        Change change;
        std::string identifier;
        FieldsSection::Question question;
    };
    // An identifier is the kind followed by the field's id. A retype also adds the target type, so
    // changing “title” to image and to longText gives two different identifiers. The question uses
    // the readable name instead: longText becomes “Long Text”.
    const Case cases[] = {
        { { Change::Kind::deleteField, title }, "delete-6F9619FF-8B86-D011-B42D-00C04FC964FF",
            { "Delete “title”?", "Delete Field", "The values in “title” will be removed." } },
        { { Change::Kind::retype, title, DataFieldType::image }, "retype-6F9619FF-8B86-D011-B42D-00C04FC964FF-image",
            { "Change “title” to Image?", "Change to Image", "The values in “title” will be removed." } },
        { { Change::Kind::retype, title, DataFieldType::longText }, "retype-6F9619FF-8B86-D011-B42D-00C04FC964FF-longText",
            { "Change “title” to Long Text?", "Change to Long Text", "The values in “title” will be removed." } },
        { { Change::Kind::share, title }, "share-6F9619FF-8B86-D011-B42D-00C04FC964FF",
            { "Use one value of “title” for every mode?", "Use EN Everywhere",
                "Every mode will show the EN values of “title”; the other modes’ values will be removed." } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.change.identifier(), c.identifier);
        // The mode name appears only in the question about sharing; the expected texts for
        // deleting and retyping don't contain it.
        const FieldsSection::Question q = FieldsSection::question(c.change, "EN");
        EXPECT_EQ(q.title, c.question.title);
        EXPECT_EQ(q.button, c.question.button);
        EXPECT_EQ(q.message, c.question.message);
    }
}

TEST_F(DataInspectorViewTest, TheTypeChangeCheckAsksOnlyWhenValuesWouldBeLost)
{
    const DataField title = field(0);
    const DataField shot = field(1);
    EXPECT_FALSE(FieldsSection::typeChange(*texts, title, DataFieldType::longText)) << "text kinds keep each other's values";
    EXPECT_FALSE(FieldsSection::typeChange(*texts, title, DataFieldType::text));
    EXPECT_EQ(FieldsSection::typeChange(*texts, title, DataFieldType::image), (Change { Change::Kind::retype, title, DataFieldType::image }));
    EXPECT_FALSE(FieldsSection::typeChange(*texts, shot, DataFieldType::text)) << "an image field without images";
    // Name and type stay those of a field that has values, and only the id is unknown. No question
    // comes back, so the check finds the field by its id.
    DataField gone = title;
    gone.id = UUID();
    EXPECT_FALSE(FieldsSection::typeChange(*texts, gone, DataFieldType::image));

    EXPECT_TRUE(FieldsSection::deletion(*texts, title));
    EXPECT_FALSE(FieldsSection::deletion(*texts, shot));
    // The last argument is the new localized state. False means one value for all modes, which
    // would drop “Hallo” and keep the EN value; true drops nothing.
    EXPECT_TRUE(FieldsSection::localization(*texts, title, false)) << "DE holds “Hallo”";
    EXPECT_FALSE(FieldsSection::localization(*texts, title, true));
    // An empty text counts as no value. Once DE's “Hallo” is blanked, sharing the field loses
    // nothing and needs no question.
    texts->setValue(DataValue::text(""), rows[0], titleField, de);
    EXPECT_FALSE(FieldsSection::localization(*texts, title, false));
}

TEST_F(DataInspectorViewTest, ThePaneIsEmptyWithoutASelectedCollection)
{
    EXPECT_TRUE(inspector->collectionSection());
    EXPECT_TRUE(inspector->fieldsSection());
    // An id that belongs to no collection stands for no selection, and both sections become null
    // rather than staying as empty widgets.
    document->selectedCollectionID.set(UUID());
    settle();
    EXPECT_FALSE(inspector->collectionSection());
    EXPECT_FALSE(inspector->fieldsSection());
    document->selectCollection(*texts);
    settle();
    ASSERT_TRUE(inspector->collectionSection());
    EXPECT_EQ(inspector->collectionSection()->nameField()->text(), "Texts");
}

TEST_F(DataInspectorViewTest, TheCollectionNameCommitsOnReturnOnlyAndShowsTheRowCount)
{
    QLineEdit* name = inspector->collectionSection()->nameField();
    EXPECT_EQ(inspector->collectionSection()->rowCount()->text(), "3");
    // Takes the name “Screens”, so the rename below runs into a duplicate. The test then selects
    // texts again and fetches the name field anew, because its section may have been replaced.
    document->addCollection("Screens", DataCollection::defaultFields());
    document->selectCollection(*texts);
    settle();
    name = inspector->collectionSection()->nameField();

    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, "Screens");
    fieldRow(0)->nameField()->setFocus();
    settle();
    EXPECT_EQ(texts->name.get(), "Texts") << "leaving the field commits nothing";
    EXPECT_EQ(name->text(), "Screens");

    name->setFocus();
    // The typed “Screens” is still in the field, so Return commits it without retyping. The name
    // is taken, so the collection becomes “Screens 2”, and the field shows the name that was
    // really stored.
    QTest::keyClick(name, Qt::Key_Return);
    settle();
    EXPECT_EQ(texts->name.get(), "Screens 2");
    EXPECT_EQ(name->text(), "Screens 2");

    name->selectAll();
    // A name of only spaces is refused: Return puts the stored name back into the field.
    QTest::keyClicks(name, "   ");
    QTest::keyClick(name, Qt::Key_Return);
    settle();
    EXPECT_EQ(texts->name.get(), "Screens 2");
    EXPECT_EQ(name->text(), "Screens 2");

    // One undo leads from “Screens 2” straight to “Texts”, so the refused blank name left no undo
    // step of its own.
    undo->undo();
    settle();
    EXPECT_EQ(inspector->collectionSection()->nameField()->text(), "Texts");
    // A row without values counts too, which takes the three rows to 4.
    current()->insertRow(DataRow { UUID(), {} });
    settle();
    EXPECT_EQ(inspector->collectionSection()->rowCount()->text(), "4");
}

TEST_F(DataInspectorViewTest, AFieldNameCommitsOnFocusLossAndAddedFieldsAreNumbered)
{
    QLineEdit* title = fieldRow(0)->nameField();
    title->setFocus();
    title->selectAll();
    QTest::keyClicks(title, " text ");
    // Unlike the collection's name, a field's name is committed when the focus leaves it. The
    // spaces around it are cut off, so “ text ” is stored as “text”.
    inspector->collectionSection()->nameField()->setFocus();
    settle();
    EXPECT_EQ(fieldNames(), std::vector<std::string>({ "text", "shot" }));
    EXPECT_EQ(fieldRow(0)->nameField()->text(), "text");

    // The renamed first field already holds “text”, so the two new ones become “text 2” and “text
    // 3”. The image field gets plain “image”, since the older one is called “shot”.
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(inspector->fieldsSection()->addFieldButton(), Qt::LeftButton);
        choose(inspector->fieldsSection()->addFieldMenu(), "Text");
    }
    QTest::mouseClick(inspector->fieldsSection()->addFieldButton(), Qt::LeftButton);
    choose(inspector->fieldsSection()->addFieldMenu(), "Image");
    EXPECT_EQ(fieldNames(), std::vector<std::string>({ "text", "shot", "text 2", "text 3", "image" }));
    // A new text field starts with a value per mode, a new image field with one shared value.
    EXPECT_TRUE(field(3).isLocalized);
    EXPECT_FALSE(field(4).isLocalized);
    ASSERT_EQ(inspector->fieldsSection()->rows().size(), 5u);

    QLineEdit* shot = fieldRow(1)->nameField();
    shot->setFocus();
    shot->selectAll();
    // “image” now belongs to the last field, so this rename ends as “image 2”. The same line edit
    // shows the result, so the row outlives its own rename.
    QTest::keyClicks(shot, "image");
    QTest::keyClick(shot, Qt::Key_Return);
    settle();
    EXPECT_EQ(field(1).name, "image 2");
    EXPECT_EQ(shot->text(), "image 2");
}

// Rows of the sidebar take no focus: a click on another collection's row leaves the keys in the
// name field while its section goes.
TEST_F(DataInspectorViewTest, ASectionGoesSafelyWhileAFieldNameIsBeingTyped)
{
    // One field against the two of texts: the row count below shows that the section really
    // changed over.
    const auto other = document->addCollection("Other", { DataField { UUID(), "name", DataFieldType::text, true } });
    inspector->activateWindow();
    // A widget has keyboard focus only in an active window. Without this wait the section could go
    // without any focus being lost, and the case would not be tested.
    ASSERT_TRUE(QTest::qWaitForWindowActive(inspector.get()));
    QLineEdit* title = fieldRow(0)->nameField();
    title->setFocus();
    title->selectAll();
    QTest::keyClicks(title, "headline");
    ASSERT_TRUE(title->hasFocus());
    // The uncommitted “headline” loses its focus while the section is being replaced. It must not
    // land in the first field of the newly selected collection, neither on screen nor in the
    // document.
    document->selectCollection(*other);
    settle();
    ASSERT_EQ(inspector->fieldsSection()->rows().size(), 1u);
    EXPECT_EQ(fieldRow(0)->nameField()->text(), "name");
    EXPECT_EQ(other->fields.get()[0].name, "name");
}

TEST_F(DataInspectorViewTest, OptionsAreDisabledAtTheEndsAndForTheOnlyField)
{
    QTest::mouseClick(fieldRow(0)->optionsButton(), Qt::LeftButton);
    QMenu* menu = fieldRow(0)->openMenu();
    ASSERT_TRUE(menu);
    EXPECT_FALSE(item(menu, "Move Up")->isEnabled());
    EXPECT_TRUE(item(menu, "Move Down")->isEnabled());
    EXPECT_TRUE(item(menu, "Delete Field")->isEnabled());
    EXPECT_TRUE(isDestructive(item(menu, "Delete Field")));
    EXPECT_FALSE(item(menu, "Same in Every Mode")->isChecked());
    // “title” moves from index 0 to 1, so it is now the last field and its Move Down is the
    // disabled one.
    choose(menu, "Move Down");
    EXPECT_EQ(fieldNames(), std::vector<std::string>({ "shot", "title" }));
    QTest::mouseClick(fieldRow(1)->optionsButton(), Qt::LeftButton);
    EXPECT_FALSE(item(fieldRow(1)->openMenu(), "Move Down")->isEnabled());
    // Nothing is chosen here, so the menu has to be closed by hand; an open popup would catch the
    // next click.
    fieldRow(1)->openMenu()->close();

    // The image field holds nothing: deleting it asks nothing.
    openOptionsAndChoose(0, "Delete Field");
    EXPECT_FALSE(dialogs.hasPending());
    EXPECT_EQ(fieldNames(), std::vector<std::string>({ "title" }));
    QTest::mouseClick(fieldRow(0)->optionsButton(), Qt::LeftButton);
    menu = fieldRow(0)->openMenu();
    EXPECT_FALSE(item(menu, "Move Up")->isEnabled());
    EXPECT_FALSE(item(menu, "Move Down")->isEnabled());
    // The last remaining field can't be deleted, so a collection keeps at least one. Sharing it
    // between modes stays possible.
    EXPECT_FALSE(item(menu, "Delete Field")->isEnabled());
    EXPECT_TRUE(item(menu, "Same in Every Mode")->isEnabled());
    menu->close();
}

TEST_F(DataInspectorViewTest, TheSharedMarkShowsOnlyWithSeveralModesAndTheTypeButtonNamesTheType)
{
    EXPECT_EQ(fieldRow(0)->typeButton()->width(), 18);
    EXPECT_EQ(fieldRow(0)->optionsButton()->size(), QSize(18, 18));
    // isHidden() tells whether the mark itself was hidden, whatever its parents do. The first
    // field has a value per mode and the second is shared, so only the second shows the mark.
    EXPECT_TRUE(fieldRow(0)->sharedMark()->isHidden());
    EXPECT_FALSE(fieldRow(1)->sharedMark()->isHidden());
    EXPECT_EQ(fieldRow(1)->sharedMark()->toolTip(), "Same in every mode");
    EXPECT_EQ(fieldRow(0)->typeButton()->accessibleName(), "Type: Text");
    EXPECT_TRUE(fieldRow(0)->typeButton()->toolTip().contains("Text · click to change the type"));
    EXPECT_EQ(fieldRow(1)->optionsButton()->accessibleName(), "Field options");
    // With DE gone one mode is left. The second field is still shared, but the mark would tell
    // nothing and hides.
    document->removeMode(de);
    settle();
    EXPECT_TRUE(fieldRow(1)->sharedMark()->isHidden());
}

TEST_F(DataInspectorViewTest, EachConfirmationAsksAndItsCancelChangesNothing)
{
    // Text to Long Text keeps the values and so asks nothing. The checks after each cancel
    // therefore expect longText, not text.
    retypeTo(0, "Long Text");
    EXPECT_FALSE(dialogs.hasPending());
    EXPECT_EQ(field(0).type, DataFieldType::longText);
    EXPECT_EQ(fieldRow(0)->typeButton()->accessibleName(), "Type: Long Text");

    struct Step {
        std::function<void()> ask;
        const char* title;
        const char* button;
    };
    const Step steps[] = {
        { [&] { retypeTo(0, "Image"); }, "Change “title” to Image?", "Change to Image" },
        { [&] { openOptionsAndChoose(0, "Same in Every Mode"); }, "Use one value of “title” for every mode?", "Use EN Everywhere" },
        { [&] { openOptionsAndChoose(0, "Delete Field"); }, "Delete “title”?", "Delete Field" },
    };
    for (const Step& step : steps) {
        step.ask();
        ASSERT_TRUE(dialogs.hasPending()) << step.title;
        EXPECT_EQ(dialogs.pending().messageRequest.text, step.title);
        EXPECT_EQ(dialogs.pending().messageRequest.buttons[0].title, step.button);
        EXPECT_EQ(dialogs.pending().messageRequest.buttons[0].role, MessageButton::Role::destructive);
        // Answers are button indexes: 0 is the destructive button checked above, 1 is the cancel.
        // A cancel also has to clear the section's pending change, and the next step relies on an
        // unchanged field.
        dialogs.answerMessage({ 1 });
        settle();
        EXPECT_FALSE(inspector->fieldsSection()->pending());
        EXPECT_EQ(field(0).type, DataFieldType::longText);
        EXPECT_TRUE(field(0).isLocalized);
        EXPECT_EQ(current()->value(rows[0], titleField, de), DataValue::text("Hallo"));
    }

    openOptionsAndChoose(0, "Same in Every Mode");
    // Confirmed this time: EN's “Hello” becomes the one value and DE's “Hallo” is dropped.
    dialogs.answerMessage({ 0 });
    settle();
    EXPECT_FALSE(field(0).isLocalized);
    EXPECT_EQ(shownValue(*current(), rows[0], titleField), DataValue::text("Hello"));
    EXPECT_FALSE(fieldRow(0)->sharedMark()->isHidden());

    retypeTo(0, "Image");
    dialogs.answerMessage({ 0 });
    settle();
    EXPECT_EQ(field(0).type, DataFieldType::image);
    EXPECT_FALSE(current()->fieldHasValues(titleField));

    openOptionsAndChoose(0, "Delete Field");
    EXPECT_FALSE(dialogs.hasPending()) << "no values left to lose";
    EXPECT_EQ(fieldNames(), std::vector<std::string>({ "shot" }));
    // A single undo brings the deleted field back at its old place, before “shot”.
    undo->undo();
    settle();
    EXPECT_EQ(fieldNames(), std::vector<std::string>({ "title", "shot" }));
    ASSERT_EQ(inspector->fieldsSection()->rows().size(), 2u);
    EXPECT_EQ(fieldRow(0)->nameField()->text(), "title");
}

// Inside each section Tab goes through the controls as a person reads them, top to bottom and
// each line from the left, also after fields are added and another row is chosen, and from the
// last control of one section on to the first of the next.
TEST_F(DataInspectorViewTest, TabWalksEachSectionInReadingOrder)
{
    inspector->resize(300, 2000);
    // The states build on each other in one inspector: the third selects another row while the two
    // added fields are still there.
    const struct {
        const char* name;
        std::function<void()> change;
    } states[] = {
        { "a row selected", [this] { document->selectedRowIDs.set({ rows[0] }); } },
        { "fields added", [this] {
             for (const char* type : { "Long Text", "Image" }) {
                 QTest::mouseClick(inspector->fieldsSection()->addFieldButton(), Qt::LeftButton);
                 choose(inspector->fieldsSection()->addFieldMenu(), type);
             }
         } },
        { "another row", [this] { document->selectedRowIDs.set({ rows[1] }); } },
    };
    for (const auto& state : states) {
        SCOPED_TRACE(state.name);
        state.change();
        settle();
        // A menu of the steps before took the window's keys for a while.
        inspector->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(inspector.get()));
        ASSERT_TRUE(inspector->rowSection());
        std::vector<QWidget*> all;
        // The sections are asked for again in each state, since the change before may have
        // replaced them.
        const std::vector<QWidget*> sections { inspector->collectionSection(), inspector->fieldsSection(), inspector->rowSection() };
        for (QWidget* section : sections) {
            SCOPED_TRACE(section->metaObject()->className());
            const std::vector<QWidget*> order = tabStopsInReadingOrder(section);
            ASSERT_FALSE(order.empty());
            // Walks forward from the first stop, then backward from the last, where the expected
            // order is reversed. Names are compared rather than pointers, so a failure shows which
            // control is out of place.
            EXPECT_EQ(widgetNames(tabWalk(section, order.front())), widgetNames(order));
            EXPECT_EQ(widgetNames(tabWalk(section, order.back(), true)), widgetNames({ order.rbegin(), order.rend() }));
            all.insert(all.end(), order.begin(), order.end());
        }
        // Starts at the first stop of the whole inspector, so this also covers the steps from one
        // section to the next, which the walks above leave out.
        EXPECT_EQ(widgetNames(tabWalk(inspector.get(), all.front())), widgetNames(all));
    }
}
