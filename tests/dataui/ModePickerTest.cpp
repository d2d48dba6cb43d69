/*
 * Drives the mode picker, the menu field and the add-mode alert against one fixture document, then
 * reads the result back from the document and its scene as well as from the widgets. The fixture
 * starts with EN as the default mode and DE as the active one, and the expected names, indexes and
 * copied texts follow from that. Scripted dialogs answer the alert by button index, while the last
 * two tests send keys to the real dialog.
 */
#include "ModesFixture.h"
#include "dataui/AddModeAlert.h"
#include "dataui/ModeMenuField.h"
#include "dataui/ModePicker.h"
#include "dataui/ModeSwitching.h"
#include "ui/PanelFieldFace.h"
#include "ui/ScriptedDialogs.h"

#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

class ModePickerTest : public testing::Test, public ModesFixture {
protected:
    // A child widget becomes visible only with its parent, so the host is shown before a test adds
    // a widget that has to take the keyboard focus.
    ModePickerTest()
    {
        addTexts();
        host.resize(300, 200);
        host.show();
    }

    std::string activeName() const { return document->modes->activeMode().name; }
    // The title cell of a row in the active mode, without falling back.
    std::string activeTitle(int row) const
    {
        const DataValue value = texts->value(rows[row], titleField);
        return value.asText() ? *value.asText() : std::string();
    }
    // Looks at the one scene that scene() returns. The base mode is stored as no ID: with EN
    // active shownModeID must be empty, with DE active it must equal DE's ID.
    bool everySceneShowsTheActiveMode() const
    {
        const DocumentModes& modes = *document->modes;
        return scene().shownModeID.get() == (modes.isBaseModeActive() ? std::nullopt : std::optional(modes.activeModeID.get()));
    }

    // Parent for what the tests build on the stack. As a fixture member it is destroyed after the
    // test body's locals; a parent that went first would delete its stack children itself.
    QWidget host;
};

} // namespace

TEST_F(ModePickerTest, NewModeNamesAreTrimmedAndModeWhenBlank)
{
    EXPECT_EQ(newModeName("  FR \n"), "FR");
    EXPECT_EQ(newModeName(" \t"), "Mode");
    EXPECT_EQ(newModeName(""), "Mode");
    EXPECT_EQ(addAndShowMode(*document, "", std::nullopt).name, "Mode");
    // The blank name turns into "Mode", which the call above has already taken, so this one gets
    // the number 2.
    EXPECT_EQ(addAndShowMode(*document, " ", std::nullopt).name, "Mode 2");
    EXPECT_EQ(activeName(), "Mode 2");
    EXPECT_TRUE(everySceneShowsTheActiveMode());
}

TEST_F(ModePickerTest, ThePickerListsTheModesWithTheDefaultMarkedAndSwitchesFromTheKeyboard)
{
    ModePicker picker(*document, &host);
    picker.show();
    drainEvents();
    ASSERT_EQ(picker.count(), 2);
    EXPECT_EQ(picker.itemText(0), "EN (Default)");
    EXPECT_EQ(picker.itemText(1), "DE");
    EXPECT_EQ(picker.currentIndex(), 1);
    EXPECT_TRUE(picker.toolTip().contains("The mode the canvas and linked layers show"));

    picker.setFocus();
    // Up goes from index 1 to index 0, which is EN, the base mode, so the scene must end up with
    // no shownModeID.
    QTest::keyClick(&picker, Qt::Key_Up);
    drainEvents();
    EXPECT_TRUE(document->modes->isBaseModeActive());
    EXPECT_FALSE(scene().shownModeID.get());

    // Another mode made the default carries the suffix; an outside switch is followed.
    document->moveMode(de, 0);
    // The Up key left EN active, and EN now sits at index 1, so this is a real change that the
    // picker has to follow to index 0.
    switchToMode(*document, de);
    drainEvents();
    EXPECT_EQ(picker.itemText(0), "DE (Default)");
    EXPECT_EQ(picker.itemText(1), "EN");
    EXPECT_EQ(picker.currentIndex(), 0);
}

TEST_F(ModePickerTest, TheMenuFieldChecksTheActiveModeAndChoosingItAgainChangesNothing)
{
    ModeMenuField field(*document, &host);
    field.show();
    drainEvents();
    EXPECT_EQ(field.face()->value(), "DE");
    field.face()->setFocus();
    QTest::keyClick(field.face(), Qt::Key_Space);
    QMenu* menu = field.openedMenu();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "EN");
    EXPECT_FALSE(menu->actions()[0]->isChecked());
    EXPECT_TRUE(menu->actions()[1]->isChecked());
    // Triggering a checkable action flips its mark unless an exclusive group holds it, so the mark
    // is checked again below along with the active mode.
    menu->actions()[1]->trigger();
    drainEvents();
    EXPECT_EQ(activeName(), "DE");
    EXPECT_TRUE(menu->actions()[1]->isChecked());
    menu->actions()[0]->trigger();
    drainEvents();
    EXPECT_EQ(activeName(), "EN");
    EXPECT_EQ(field.face()->value(), "EN");
    EXPECT_TRUE(everySceneShowsTheActiveMode());
}

TEST_F(ModePickerTest, TheAlertAddsACopyOfTheActiveModeOrAnEmptyModeAndShowsIt)
{
    ScriptedDialogs dialogs;
    AddModeAlert alert(*document, &host);
    int closed = 0;
    alert.onClosed = [&] { ++closed; };

    alert.present();
    alert.present();
    ASSERT_TRUE(dialogs.hasPending());
    const ChoicePromptRequest& request = dialogs.pending().choiceRequest;
    EXPECT_EQ(request.title, "New Mode");
    EXPECT_EQ(request.placeholder, "Name, e.g. DE");
    EXPECT_EQ(request.message,
        "Every collection gets the mode. Empty cells show the EN value until you fill them in, and scenes keep the EN "
        "layout until you customize a layer.");
    ASSERT_EQ(request.buttons.size(), 3u);
    EXPECT_EQ(request.buttons[0].title, "Copy of DE");
    EXPECT_EQ(request.buttons[1].title, "Empty");
    EXPECT_EQ(request.buttons[2].title, "Cancel");
    EXPECT_EQ(request.buttons[2].role, MessageButton::Role::cancel);

    // A copy of DE, the active mode, not of the default mode.
    dialogs.answerChoice({ 0, "  FR " });
    // present() ran twice, yet one answer leaves nothing pending: the second call opened no
    // further prompt.
    EXPECT_FALSE(dialogs.hasPending());
    EXPECT_EQ(modeNames(), (std::vector<std::string> { "EN", "DE", "FR" }));
    EXPECT_EQ(activeName(), "FR");
    EXPECT_TRUE(everySceneShowsTheActiveMode());
    EXPECT_EQ(activeTitle(0), "Hallo");

    // "Empty" twice under one name gives FR 2 with empty cells; Cancel adds nothing.
    alert.present();
    dialogs.answerChoice({ 1, "FR" });
    EXPECT_EQ(activeName(), "FR 2");
    EXPECT_EQ(activeTitle(0), "");
    alert.present();
    dialogs.answerChoice({ 2, "IT" });
    alert.present();
    // Index 2 above is the Cancel button and -1 is no button at all; the name given with either
    // must be dropped.
    dialogs.answerChoice({ -1, "IT" });
    EXPECT_EQ(modeNames().size(), 4u);
    // One call for each of the four answers; the doubled present() at the start adds none.
    EXPECT_EQ(closed, 4);
    settle();
    ASSERT_TRUE(undo->canUndo());
}

TEST_F(ModePickerTest, InTheRealPromptReturnChoosesTheCopy)
{
    AddModeAlert alert(*document, &host);
    alert.present();
    drainEvents();
    auto* dialog = host.findChild<QDialog*>();
    ASSERT_TRUE(dialog);
    auto* field = dialog->findChild<QLineEdit*>();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->placeholderText(), "Name, e.g. DE");
    QTest::keyClicks(field, "FR");
    QTest::keyClick(field, Qt::Key_Return);
    drainEvents();
    EXPECT_FALSE(alert.isPresented());
    EXPECT_EQ(activeName(), "FR");
    EXPECT_EQ(activeTitle(0), "Hallo");

    // Escape cancels.
    alert.present();
    drainEvents();
    // The first prompt is over, so its dialog pointer is not reused and the new dialog is looked
    // up afresh.
    dialog = host.findChild<QDialog*>();
    ASSERT_TRUE(dialog);
    QTest::keyClicks(dialog->findChild<QLineEdit*>(), "IT");
    QTest::keyClick(dialog->findChild<QLineEdit*>(), Qt::Key_Escape);
    drainEvents();
    EXPECT_FALSE(alert.isPresented());
    EXPECT_EQ(modeNames().size(), 3u);
}

// Return presses the button Tab took the keys to: Cancel adds nothing, "Empty" an empty mode.
TEST_F(ModePickerTest, InTheRealPromptReturnPressesTheButtonTheKeysAreOn)
{
    AddModeAlert alert(*document, &host);
    // The order counts, since both cases share one document. Cancel runs first and must leave EN
    // and DE; had it added a mode, the second "XX" would be numbered. From the field, one Tab
    // reaches the copy button, two "Empty" and three Cancel.
    const struct {
        int tabs;
        const char* button;
        std::vector<std::string> modes;
    } cases[] = {
        { 3, "Cancel", { "EN", "DE" } },
        { 2, "Empty", { "EN", "DE", "XX" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        alert.present();
        drainEvents();
        auto* dialog = host.findChild<QDialog*>();
        ASSERT_TRUE(dialog);
        auto* field = dialog->findChild<QLineEdit*>();
        ASSERT_EQ(dialog->focusWidget(), field);
        QTest::keyClicks(field, "XX");
        for (int i = 0; i < c.tabs; ++i)
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
        auto* button = qobject_cast<QPushButton*>(dialog->focusWidget());
        ASSERT_TRUE(button);
        EXPECT_EQ(button->text(), c.button);
        QTest::keyClick(button, Qt::Key_Return);
        drainEvents();
        EXPECT_FALSE(alert.isPresented());
        EXPECT_EQ(modeNames(), c.modes);
    }
    EXPECT_EQ(activeName(), "XX");
    EXPECT_EQ(activeTitle(0), "");
}
