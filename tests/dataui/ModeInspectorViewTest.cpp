/*
 * Checks the inspector of the shown mode: its name field, the notes on the default layout, the
 * three status counts and the buttons that make the mode the default or delete it. The fixture
 * fills the text collection first and then builds the inspector, which refreshes itself as the
 * document changes. Tests act through key presses and clicks or on the document directly, settle,
 * and read the widgets back. Much of the care goes to the name field, whose draft must survive a
 * refresh, be stored on Return and be dropped when another mode is shown.
 */
#include "ModesFixture.h"
#include "dataui/ModeIcon.h"
#include "dataui/ModeInspectorView.h"
#include "sidebar/ModeRemoval.h"
#include "ui/PanelFieldFace.h"
#include "ui/PanelIconButton.h"
#include "ui/PanelText.h"
#include "ui/PanelTextField.h"
#include "ui/ScriptedDialogs.h"
#include "ui/TabularLabel.h"
#include "ui/WindowTheme.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

class ModeInspectorViewTest : public testing::Test, public ModesFixture {
protected:
    ModeInspectorViewTest()
    {
        // The texts come before the inspector, so its first refresh already counts them.
        addTexts();
        // The host owns the inspector, so the raw pointer needs no delete.
        inspector = new ModeInspectorView(*document, &host);
        inspector->resize(300, 600);
        host.resize(300, 600);
        host.show();
        settle();
    }

    // Ctrl+A selects the present name so that the typed characters replace it; without that they
    // would be added to it. Nothing is committed here: the tests send Return themselves, or leave
    // it out on purpose.
    void type(const QString& text)
    {
        QLineEdit* field = inspector->nameField();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        if (!text.isEmpty())
            QTest::keyClicks(field, text);
    }
    void clickButton(QAbstractButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        settle();
    }

    ScriptedDialogs dialogs;
    QWidget host;
    ModeInspectorView* inspector = nullptr;
};

} // namespace

TEST_F(ModeInspectorViewTest, WithOneModeOnlyTheNameTheDefaultNoteAndTheOverflowCountShow)
{
    document->removeMode(de);
    settle();
    EXPECT_EQ(inspector->nameField()->text(), "EN");
    EXPECT_EQ(inspector->nameField()->placeholderText(), "Name");
    EXPECT_TRUE(inspector->defaultTag()->isVisible());
    EXPECT_TRUE(inspector->defaultNote()->isVisible());
    EXPECT_EQ(inspector->defaultNote()->text(), "The layout is designed here, and empty cells in other modes show its values.");
    // With a single mode there is no layout to follow and nothing to translate, customize or
    // delete, so those parts are hidden and not shown with a zero.
    EXPECT_FALSE(inspector->followsNote()->isVisible());
    EXPECT_FALSE(inspector->makeDefaultButton()->isVisible());
    EXPECT_TRUE(inspector->overflowRow()->isVisible());
    EXPECT_EQ(inspector->overflowRow()->title(), "Texts that don’t fit");
    EXPECT_FALSE(inspector->untranslatedRow()->isVisible());
    EXPECT_FALSE(inspector->customizedRow()->isVisible());
    EXPECT_FALSE(inspector->deleteButton()->isVisible());
}

TEST_F(ModeInspectorViewTest, CountsReadZeroInTheSecondaryColourAndTakeTheirColoursFromOne)
{
    const ThemeColors& c = WindowTheme::colors();
    // The second row has a text in EN alone, which would count as one untranslated cell. Filling
    // it for DE brings all three counts to zero.
    texts->setValue(DataValue::text("Nur Englisch"), rows[1], titleField, de);
    settle();
    EXPECT_EQ(inspector->followsNote()->text(), "Follows the EN layout. Editing a layer here customizes it for DE only.");
    EXPECT_EQ(inspector->makeDefaultButton()->toolTip(), plainTooltip("Design the layout in DE; EN keeps what it shows as customized layers"));
    for (ModeStatusRow* row : { inspector->overflowRow(), inspector->untranslatedRow(), inspector->customizedRow() }) {
        EXPECT_TRUE(row->isVisible()) << row->title().toStdString();
        EXPECT_EQ(row->countLabel()->text(), "0");
        EXPECT_EQ(row->countColor(), c.secondaryLabel);
    }

    // Two layers customized, one of them too long, a cell left untranslated.
    scene().forkLayer(headlineID, de);
    scene().forkLayer(deviceID, de);
    // The headline was forked above, so this text goes into DE's own copy. 600 wide letters are
    // far more than its frame holds, which gives the one overflow counted below.
    TextContent content = headline().content.get();
    content.text = std::string(600, 'M');
    headline().content.set(content);
    texts->setValue(DataValue::text(""), rows[1], titleField, de);
    settle();
    EXPECT_EQ(inspector->overflowRow()->countLabel()->text(), "1");
    EXPECT_EQ(inspector->overflowRow()->countColor(), c.orange);
    EXPECT_EQ(inspector->untranslatedRow()->countLabel()->text(), "1");
    // The untranslated count keeps the quiet colour even at 1, while the overflow turns orange and
    // the customized count takes the accent.
    EXPECT_EQ(inspector->untranslatedRow()->countColor(), c.secondaryLabel);
    EXPECT_EQ(inspector->customizedRow()->countLabel()->text(), "2");
    EXPECT_EQ(inspector->customizedRow()->countColor(), c.accent);
}

TEST_F(ModeInspectorViewTest, TheFollowsNoteShowsEveryLineOfALongModeName)
{
    QLabel* note = inspector->followsNote();
    ASSERT_TRUE(note->isVisible());
    // Measured with the short name, so the growth below comes from the longer text.
    const int shortHeight = note->height();
    document->modes->renameMode(de, "Deutsch für die Kundschaft in der Schweiz, in Österreich und in Liechtenstein");
    settle();
    EXPECT_GT(note->height(), shortHeight);
    // A wrapped label needs the height that belongs to its present width. Anything less would clip
    // the last line.
    EXPECT_GE(note->height(), note->heightForWidth(note->width()));
    document->modes->renameMode(de, "DE");
    settle();
    // After the short name returns the label may not be clipped either; how far it shrinks is left
    // open.
    EXPECT_GE(note->height(), note->heightForWidth(note->width()));
}

TEST_F(ModeInspectorViewTest, TheNameIsAPanelFieldShowingALongNameFromItsStart)
{
    QLineEdit* name = inspector->nameField();
    auto* face = qobject_cast<PanelTextField*>(name->parentWidget());
    ASSERT_TRUE(face);
    // The line edit draws no frame because the panel field around it is the visible face.
    EXPECT_FALSE(name->hasFrame());
    EXPECT_EQ(face->height(), PanelFieldFace().sizeHint().height());
    document->modes->renameMode(de, "Deutsch für die Kundschaft in der Schweiz und in Österreich");
    settle();
    EXPECT_EQ(name->text(), "Deutsch für die Kundschaft in der Schweiz und in Österreich");
    // A line edit scrolls to keep its caret in sight, so a caret left at the end would show the
    // tail of a long name. At 0 the start is visible.
    EXPECT_EQ(name->cursorPosition(), 0);
}

TEST_F(ModeInspectorViewTest, ALongNameShowsFromItsStartOnceTheFieldIsLeftAndTypingKeepsItsCaret)
{
    // A second field to take the focus by a click. It is declared after the host exists and is
    // destroyed before it, although the host is its parent.
    QLineEdit elsewhere(&host);
    elsewhere.setGeometry(0, 560, 300, 30);
    elsewhere.show();
    host.activateWindow();
    // Focus changes between the two fields count only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    QLineEdit* name = inspector->nameField();
    const QString typed = "Deutsch for the customers in Switzerland, in Austria and in Liechtenstein";
    type(typed);
    QTest::keyClick(name, Qt::Key_Return);
    settle();
    ASSERT_EQ(name->text(), typed);
    // While the field has the keys the caret stays where the typing goes on.
    ASSERT_TRUE(name->hasFocus());
    // Return stores the name but leaves the focus, so the caret must not jump to the start under
    // the user's hands.
    EXPECT_EQ(name->cursorPosition(), typed.size());

    QTest::mouseClick(&elsewhere, Qt::LeftButton);
    settle();
    ASSERT_FALSE(name->hasFocus());
    EXPECT_EQ(name->cursorPosition(), 0);
    // Drawn, the text's start is at the field's leading edge.
    name->grab();
    const QRect caret = name->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // Position 0 alone does not prove that the text is scrolled back. The caret's drawn place
    // does, with 4 points allowed for the margin.
    EXPECT_LE(caret.left(), name->contentsRect().left() + 4);
}

TEST_F(ModeInspectorViewTest, TheNameCommitsOnReturnOnlyAndASwitchDropsTheDraft)
{
    type("Deutsch");
    // Losing the focus neither stores the draft nor throws it away: the names stay as they were,
    // and the field still reads "Deutsch" after the refresh below.
    inspector->nameField()->clearFocus();
    settle();
    EXPECT_EQ(modeNames(), (std::vector<std::string> { "EN", "DE" }));
    // Another refresh keeps what is typed.
    texts->setValue(DataValue::text("Nur Englisch"), rows[1], titleField, de);
    settle();
    EXPECT_EQ(inspector->nameField()->text(), "Deutsch");

    show(en);
    settle();
    // The draft belonged to DE. If it outlived the switch, a Return would give EN the name meant
    // for DE.
    EXPECT_EQ(inspector->nameField()->text(), "EN");
    EXPECT_EQ(modeNames(), (std::vector<std::string> { "EN", "DE" }));

    // Return stores the name made unique and shows it as stored; blank reverts.
    show(de);
    settle();
    type(" EN ");
    QTest::keyClick(inspector->nameField(), Qt::Key_Return);
    settle();
    // " EN " is trimmed to "EN", which the first mode already has, so it is stored as "EN 2".
    EXPECT_EQ(modeNames(), (std::vector<std::string> { "EN", "EN 2" }));
    EXPECT_EQ(inspector->nameField()->text(), "EN 2");
    type("");
    QTest::keyClick(inspector->nameField(), Qt::Key_Return);
    settle();
    EXPECT_EQ(inspector->nameField()->text(), "EN 2");
    undo->undo();
    settle();
    EXPECT_EQ(modeNames(), (std::vector<std::string> { "EN", "DE" }));
    EXPECT_EQ(inspector->nameField()->text(), "DE");
}

TEST_F(ModeInspectorViewTest, MakeDefaultShowsTheDefaultNoteForTheMode)
{
    clickButton(inspector->makeDefaultButton());
    EXPECT_EQ(modeNames(), (std::vector<std::string> { "DE", "EN" }));
    // The mode keeps its id and stays the shown one; its place in the list and its role change.
    EXPECT_EQ(document->modes->activeModeID.get(), de);
    EXPECT_TRUE(inspector->defaultNote()->isVisible());
    EXPECT_FALSE(inspector->makeDefaultButton()->isVisible());
    EXPECT_FALSE(inspector->customizedRow()->isVisible());
}

TEST_F(ModeInspectorViewTest, DeleteRemovesAnEmptyModeAtOnceAndAsksForOneWithContent)
{
    // FR gets neither values nor customized layers, so there is nothing to lose and deleting it
    // needs no question.
    const UUID fr = document->addMode("FR", std::nullopt, UUID()).id;
    show(fr);
    settle();
    EXPECT_TRUE(inspector->deleteButton()->toolTip().contains("Delete FR, its values and its customized layers"));
    clickButton(inspector->deleteButton());
    EXPECT_FALSE(dialogs.hasPending());
    EXPECT_EQ(modeNames(), (std::vector<std::string> { "EN", "DE" }));
    // The first mode shows once the active one went.
    EXPECT_TRUE(document->modes->isBaseModeActive());
    EXPECT_EQ(inspector->nameField()->text(), "EN");

    // DE: asked; the question stays about DE even after another mode shows.
    show(de);
    settle();
    clickButton(inspector->deleteButton());
    ASSERT_TRUE(dialogs.hasPending());
    EXPECT_EQ(dialogs.pending().messageRequest.text, "Delete “DE”?");
    show(en);
    settle();
    // The answer must remove the mode the question was asked about. If it went by the shown mode,
    // EN would go here instead of DE.
    dialogs.answerMessage({ 0, false });
    settle();
    EXPECT_EQ(modeNames(), (std::vector<std::string> { "EN" }));
    EXPECT_FALSE(inspector->deleteButton()->isVisible());
    // Undo brings DE back in its old place after EN.
    undo->undo();
    settle();
    EXPECT_EQ(modeNames(), (std::vector<std::string> { "EN", "DE" }));
}
