/*
 * Checks the sidebar's list of modes: selecting, renaming, reordering, adding and deleting by
 * mouse, keyboard, context menu and accessibility action. The fixture puts the list above a plain
 * line edit, which serves as the place the focus can go to. A test acts on a row or on the
 * document, settles, and then compares both the document and the rows, since rows come and go with
 * the modes. Deleting a mode that holds content and adding a new one go through scripted dialogs,
 * which have to be answered before the change takes place.
 */
#include "ModesFixture.h"
#include "WheelUnderPointer.h"
#include "dataui/ModeIcon.h"
#include "dataui/ModeListView.h"
#include "sidebar/ModeRemoval.h"
#include "ui/ApplicationStyle.h"
#include "ui/ManualAnimations.h"
#include "ui/OneLineLabel.h"
#include "ui/PanelIconButton.h"
#include "ui/RowMotion.h"
#include "ui/ScriptedDialogs.h"
#include "ui/SidebarEmptyCard.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

class ModeListViewTest : public testing::Test, public ModesFixture {
protected:
    // The texts are added before the list is built, so the rows can show from the start what is
    // left to translate. The layout gives the list and the line edit to the host, which owns them.
    ModeListViewTest()
    {
        addTexts();
        host.resize(270, 400);
        auto* layout = new QVBoxLayout(&host);
        list = new ModeListView(*document);
        layout->addWidget(list);
        other = new QLineEdit;
        layout->addWidget(other);
        host.show();
        settle();
    }

    // Fails hard for a mode without a row, so it must not be called once a mode is gone; ask
    // list->row() instead, which is null then.
    ModeSidebarRow& rowOf(const UUID& mode) const { return *list->row(mode); }
    void click(const UUID& mode)
    {
        // The row is 28 points high, so y = 14 is its middle.
        QTest::mouseClick(&rowOf(mode), Qt::LeftButton, {}, QPoint(30, 14));
        settle();
    }
    // Sends a double click and returns the field that opened. It is null if no rename started,
    // which callers check before they type.
    QLineEdit* startRenamingByDoubleClick(const UUID& mode)
    {
        QTest::mouseDClick(&rowOf(mode), Qt::LeftButton, {}, QPoint(30, 14));
        drainEvents();
        return rowOf(mode).renameField();
    }
    // The row's context menu item of that title; the menu is closed again.
    QAction* menuItem(const UUID& mode, const QString& title)
    {
        ModeSidebarRow& row = rowOf(mode);
        // The event is sent straight to the row, with the place both in the row's and in screen
        // coordinates, as a real right click would bring it.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(30, 14), row.mapToGlobal(QPoint(30, 14)));
        QApplication::sendEvent(&row, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return nullptr;
        // A side result: the titles of the menu opened last stay in the member, with "-" for a
        // separator, so a test can compare the whole menu after the call.
        titles.clear();
        QAction* found = nullptr;
        for (QAction* action : menu->actions()) {
            titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
            if (action->text() == title)
                found = action;
        }
        // The menu is closed before the action is returned, or it would still be the active popup
        // at the next call. The action belongs to that menu, so use it right away and fetch it
        // again later.
        menu->close();
        return found;
    }

    ScriptedDialogs dialogs;
    QWidget host;
    ModeListView* list = nullptr;
    QLineEdit* other = nullptr;
    QStringList titles;
};

} // namespace

TEST_F(ModeListViewTest, RowsShowNameHealthTagAndBranchAndAClickShowsTheMode)
{
    // The test ends here if the count is wrong, as the next line reads the first row by its index.
    ASSERT_EQ(list->rows().size(), 2u);
    EXPECT_EQ(list->rows()[0]->title(), "EN");
    EXPECT_TRUE(rowOf(en).defaultTag()->isVisible());
    EXPECT_FALSE(rowOf(de).defaultTag()->isVisible());
    EXPECT_TRUE(rowOf(de).isSelected());
    EXPECT_TRUE(rowOf(de).healthLabel()->isVisible());
    // The second row of texts has a value for EN and none for DE.
    EXPECT_EQ(rowOf(de).healthLabel()->text(), "1 to translate");
    // The icon stands for customized layers: it stays away until the headline is forked below.
    EXPECT_FALSE(rowOf(de).icon()->isShown());
    EXPECT_TRUE(rowOf(en).toolTip().contains("The default mode: the layout is designed here"));
    EXPECT_TRUE(rowOf(de).toolTip().contains("Show DE"));
    EXPECT_EQ(rowOf(en).height(), 28);
    EXPECT_FALSE(list->emptyCard());

    scene().forkLayer(headlineID, de);
    settle();
    EXPECT_TRUE(rowOf(de).icon()->isVisible());

    const std::size_t steps = undo->undoCount();
    click(en);
    EXPECT_TRUE(document->modes->isBaseModeActive());
    EXPECT_FALSE(scene().shownModeID.get());
    EXPECT_TRUE(rowOf(en).isSelected());
    EXPECT_FALSE(rowOf(de).isSelected());
    // Showing another mode counts as one undo step.
    EXPECT_EQ(undo->undoCount(), steps + 1);
}

TEST_F(ModeListViewTest, RenamingCommitsOnReturnAndFocusLossAndEscapeKeepsTheName)
{
    // Double click: the field holds the name; Return stores the trimmed name, made unique.
    QLineEdit* field = startRenamingByDoubleClick(de);
    // Typing without the focus would prove nothing, so the test stops if the field did not take
    // it.
    ASSERT_TRUE(field && field->hasFocus());
    EXPECT_EQ(field->text(), "DE");
    EXPECT_EQ(document->modes->activeModeID.get(), de);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, " EN ");
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    // The spaces are trimmed and the remaining "EN" is taken, so the name becomes "EN 2".
    EXPECT_EQ(modeNames(), (std::vector<std::string> { "EN", "EN 2" }));
    EXPECT_EQ(rowOf(de).title(), "EN 2");
    undo->undo();
    settle();
    EXPECT_EQ(modeNames(), (std::vector<std::string> { "EN", "DE" }));

    // Escape keeps the name, and the focus loss after it commits nothing.
    field = startRenamingByDoubleClick(de);
    QTest::keyClicks(field, "XX");
    QTest::keyClick(field, Qt::Key_Escape);
    // The rename is over by now. If the focus loss still committed, "XX" would show up among the
    // names.
    other->setFocus();
    settle();
    EXPECT_FALSE(rowOf(de).isRenaming());
    EXPECT_EQ(modeNames(), (std::vector<std::string> { "EN", "DE" }));

    // F2 on the focused list renames the active mode; clicking elsewhere commits.
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_F2);
    drainEvents();
    field = rowOf(de).renameField();
    ASSERT_TRUE(field && field->hasFocus() && rowOf(de).isRenaming());
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, "Deutsch");
    QTest::mouseClick(other, Qt::LeftButton);
    // The focus is moved explicitly as well, so the rename field loses it whether or not the sent
    // click does that.
    other->setFocus(Qt::MouseFocusReason);
    settle();
    EXPECT_EQ(modeNames(), (std::vector<std::string> { "EN", "Deutsch" }));

    // A rename ended by its keys leaves them with the list.
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_F2);
    drainEvents();
    ASSERT_TRUE(rowOf(de).isRenaming());
    QTest::keyClick(rowOf(de).renameField(), Qt::Key_Escape);
    drainEvents();
    // The field that had the focus is gone after Escape. The list has to take the keys back, or
    // arrows and F2 would stop working.
    EXPECT_TRUE(list->hasFocus());

    // A blank name changes nothing.
    field = startRenamingByDoubleClick(en);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, "   ");
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    // Three spaces trim to nothing, and a mode cannot be left without a name.
    EXPECT_EQ(modeNames(), (std::vector<std::string> { "EN", "Deutsch" }));
}

// The list takes the keys at the shown mode's row; Up and Down move the ringed row, Return shows
// its mode and F2 renames that row, not the shown mode's.
TEST_F(ModeListViewTest, UpAndDownMoveTheKeyboardsRowWhichReturnShowsAndF2Renames)
{
    const UUID fr = document->addMode("FR", std::nullopt, UUID()).id;
    settle();
    // The keys come by Tab, as the ring shows only for keys the keyboard brought.
    list->clearFocus();
    list->setFocus(Qt::TabFocusReason);
    settle();
    // Gathers the titles of all ringed rows. Comparing with a list of one thus also proves that no
    // second row is ringed.
    const auto ringed = [&] {
        std::vector<std::string> names;
        for (ModeSidebarRow* row : list->rows()) {
            if (row->showsFocusRing())
                names.push_back(row->title().toStdString());
        }
        return names;
    };
    EXPECT_EQ(ringed(), std::vector<std::string> { "DE" });
    // Key by key: the key pressed, the row ringed after it and the mode shown after it. Starting
    // at DE, Down reaches FR and a second Down stays there, as the list does not wrap. Return
    // shows FR. Up goes to DE and then EN and stops at the top, with FR still shown until Enter
    // shows EN.
    const struct {
        Qt::Key key;
        std::string ringed;
        UUID shown;
    } steps[] = {
        { Qt::Key_Down, "FR", de },
        { Qt::Key_Down, "FR", de },
        { Qt::Key_Return, "FR", fr },
        { Qt::Key_Up, "DE", fr },
        { Qt::Key_Up, "EN", fr },
        { Qt::Key_Up, "EN", fr },
        { Qt::Key_Enter, "EN", en },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.ringed);
        // The keys go to whatever holds the focus, so the list must still have it before every
        // step.
        ASSERT_TRUE(list->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), step.key);
        settle();
        EXPECT_EQ(ringed(), std::vector<std::string> { step.ringed });
        EXPECT_EQ(document->modes->activeModeID.get(), step.shown);
    }

    // The ring is on EN, which is also the shown mode. Down moves it to DE, so F2 now has two
    // different rows to choose between.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    drainEvents();
    ASSERT_TRUE(rowOf(de).isRenaming());
    EXPECT_FALSE(rowOf(en).isRenaming());
    QTest::keyClick(rowOf(de).renameField(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(rowOf(de).renameField(), "Deutsch");
    QTest::keyClick(rowOf(de).renameField(), Qt::Key_Return);
    settle();
    // The renamed mode keeps its place in the middle; the list is not sorted by name.
    EXPECT_EQ(modeNames(), (std::vector<std::string> { "EN", "Deutsch", "FR" }));
    // A rename selects its row, as a double click does.
    EXPECT_EQ(document->modes->activeModeID.get(), de);
    EXPECT_TRUE(list->hasFocus());

    // The menu key and Shift+F10 open the keyboard's row's menu.
    for (const auto& [key, modifiers] : { std::pair { Qt::Key_Menu, Qt::KeyboardModifiers() },
                                          std::pair { Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier) } }) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        settle();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        // "Make Default" is the second entry. It is disabled for the default mode, so finding it
        // enabled tells DE's menu from EN's.
        EXPECT_EQ(menu->actions().value(1)->text(), "Make Default");
        EXPECT_TRUE(menu->actions().value(1)->isEnabled()) << "the menu is DE's, not the default mode's";
        menu->close();
        settle();
    }

    other->setFocus(Qt::TabFocusReason);
    settle();
    // The ring belongs to the focus and goes with it, even when Tab took it away.
    EXPECT_TRUE(ringed().empty());
}

TEST_F(ModeListViewTest, MakeDefaultMovesTheModeToTheTopWithItsTag)
{
    // This call also fills the titles compared on the next line, so another menuItem call must not
    // come between them.
    ASSERT_TRUE(menuItem(de, "Make Default"));
    EXPECT_EQ(titles, (QStringList { "Rename", "Make Default", "-", "Delete Mode" }));
    EXPECT_TRUE(isDestructive(menuItem(de, "Delete Mode")));
    // EN is the default already.
    EXPECT_FALSE(menuItem(en, "Make Default")->isEnabled());
    QAction* makeDefault = menuItem(de, "Make Default");
    ASSERT_TRUE(makeDefault->isEnabled());
    makeDefault->trigger();
    settle();
    EXPECT_EQ(modeNames(), (std::vector<std::string> { "DE", "EN" }));
    EXPECT_EQ(list->rows()[0]->title(), "DE");
    EXPECT_TRUE(rowOf(de).defaultTag()->isVisible());
    EXPECT_FALSE(rowOf(en).defaultTag()->isVisible());
    // DE's values are now the base values.
    const DataValue hello = texts->value(rows[0], titleField, de);
    ASSERT_TRUE(hello.asText());
    // DE reads the same text as before the change: the values moved along with the role.
    EXPECT_EQ(*hello.asText(), "Hallo");
    undo->undo();
    settle();
    // One undo brings back the old order.
    EXPECT_EQ(modeNames(), (std::vector<std::string> { "EN", "DE" }));
}

TEST_F(ModeListViewTest, DeletingAsksOnlyForAModeWithContent)
{
    // An empty mode goes at once.
    const UUID fr = document->addMode("FR", std::nullopt, UUID()).id;
    settle();
    menuItem(fr, "Delete Mode")->trigger();
    settle();
    EXPECT_FALSE(dialogs.hasPending());
    EXPECT_EQ(modeNames(), (std::vector<std::string> { "EN", "DE" }));

    // DE holds a translation: asked by name; Cancel keeps it, "Delete Mode" removes it.
    menuItem(de, "Delete Mode")->trigger();
    settle();
    ASSERT_TRUE(dialogs.hasPending());
    EXPECT_EQ(dialogs.pending().messageRequest.text, "Delete “DE”?");
    EXPECT_EQ(dialogs.pending().messageRequest.informativeText, "The values typed in “DE” and the layers customized for it will be removed.");
    // The list remembers the mode in question until the answer comes, and forgets it on Cancel
    // too.
    EXPECT_TRUE(list->removal().pendingMode());
    dialogs.answerMessage({ 1, false });
    settle();
    EXPECT_EQ(modeNames(), (std::vector<std::string> { "EN", "DE" }));
    EXPECT_FALSE(list->removal().pendingMode());
    menuItem(de, "Delete Mode")->trigger();
    settle();
    dialogs.answerMessage({ 0, false });
    settle();
    EXPECT_EQ(modeNames(), (std::vector<std::string> { "EN" }));
    // The shown mode was the one removed, so the default mode takes over.
    EXPECT_TRUE(document->modes->isBaseModeActive());
    undo->undo();
    settle();
    EXPECT_EQ(modeNames(), (std::vector<std::string> { "EN", "DE" }));
}

TEST_F(ModeListViewTest, DeletingTheDefaultModeMakesTheNextOneTheDefault)
{
    show(en);
    menuItem(en, "Delete Mode")->trigger();
    settle();
    dialogs.answerMessage({ 0, false });
    settle();
    EXPECT_EQ(modeNames(), (std::vector<std::string> { "DE" }));
    // What only EN held was rebased into DE, which shows now.
    const DataValue only = texts->value(rows[1], titleField, de);
    ASSERT_TRUE(only.asText());
    EXPECT_EQ(*only.asText(), "Only English");
    // The only mode left carries the default tag without having been chosen.
    EXPECT_TRUE(rowOf(de).defaultTag()->isVisible());
}

TEST_F(ModeListViewTest, WithOneModeTheCardOffersToAddOneAndGoesWithTheSecond)
{
    document->removeMode(de);
    settle();
    ASSERT_EQ(list->rows().size(), 1u);
    EXPECT_TRUE(rowOf(en).defaultTag()->isVisible());
    // The last mode cannot be deleted, as a document keeps a default mode.
    EXPECT_FALSE(menuItem(en, "Delete Mode")->isEnabled());
    SidebarEmptyCard* card = list->emptyCard();
    ASSERT_TRUE(card && card->isVisible());
    EXPECT_EQ(card->titleLabel()->text(), "One mode per language");
    EXPECT_EQ(card->messageLabel()->text(),
        "Every collection gets a value per mode, and scenes keep the EN layout until you customize a layer for a mode.");
    QTest::mouseClick(card->actionButton(), Qt::LeftButton, {}, card->actionButton()->rect().center());
    drainEvents();
    ASSERT_TRUE(dialogs.hasPending());
    EXPECT_TRUE(list->isAdding());
    // The text given with the answer names the new mode. With two modes the card has done its work
    // and disappears.
    dialogs.answerChoice({ 1, "JA" });
    settle();
    EXPECT_FALSE(list->isAdding());
    EXPECT_EQ(modeNames(), (std::vector<std::string> { "EN", "JA" }));
    EXPECT_FALSE(list->emptyCard());

    // A long default name never widens the list.
    document->removeMode(document->modes->activeModeID.get());
    // Removing the shown mode, JA, brings the card back. Its message and illustration hold the
    // default name, so 80 wide letters put their widths to the test.
    document->modes->renameMode(en, std::string(80, 'W'));
    settle();
    ASSERT_TRUE(list->emptyCard());
    auto* illustration = list->emptyCard()->findChild<ModesIllustration*>();
    ASSERT_TRUE(illustration);
    EXPECT_LE(illustration->sizeHint().width(), 200);
    EXPECT_LE(list->minimumSizeHint().width(), 230);
}

TEST_F(ModeListViewTest, ModesAddedTakenOutOrReorderedMoveIntoPlace)
{
    const QRect first = rowOf(en).geometry();
    const QRect second = rowOf(de).geometry();
    // The place a third row will take: one row distance below the second. If the tops were 10 and
    // 40, it would be 70.
    const QRect third = second.translated(0, second.top() - first.top());
    // From here on time stands still until advanceBy, so the states in between can be read. It has
    // to exist before the first change.
    ManualAnimations animations;

    // Made the default, DE glides up to the top while EN glides down.
    menuItem(de, "Make Default")->trigger();
    settle();
    // The order has changed, but the row is still drawn at its old place: the glide starts there
    // instead of jumping.
    EXPECT_EQ(rowOf(de).geometry(), second);
    animations.advanceBy(springDurationMs / 2);
    EXPECT_LT(rowOf(de).y(), second.y());
    EXPECT_GT(rowOf(de).y(), first.y());
    EXPECT_GT(rowOf(en).y(), first.y());
    // A full duration on top of the half already run, so the glide is surely over.
    animations.advanceBy(springDurationMs);
    EXPECT_EQ(rowOf(de).geometry(), first);
    EXPECT_EQ(rowOf(en).geometry(), second);

    // A new mode fades in at its place; a mode taken out fades where it stood and then goes.
    auto opacity = [](const QWidget& row) {
        const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(row.graphicsEffect());
        // A row without an effect is fully opaque.
        return effect ? effect->opacity() : 1.0;
    };
    const UUID fr = document->addMode("FR", std::nullopt, UUID()).id;
    settle();
    EXPECT_EQ(rowOf(fr).geometry(), third);
    // Nothing has advanced since the row was added, so it has its place but is not visible yet.
    EXPECT_EQ(opacity(rowOf(fr)), 0.0);
    animations.advanceBy(springDurationMs);
    // The effect is taken off once the fade is done.
    EXPECT_FALSE(rowOf(fr).graphicsEffect());
    // Turns null by itself when the row is deleted, which a plain pointer would not show.
    QPointer<QWidget> leaving = &rowOf(fr);
    document->removeMode(fr);
    settle();
    // The list no longer knows the mode while its widget is still on screen, fading. Code that
    // looks rows up must expect null here.
    EXPECT_FALSE(list->row(fr));
    ASSERT_TRUE(leaving);
    EXPECT_TRUE(leaving->isVisible());
    EXPECT_EQ(leaving->geometry(), third);
    animations.advanceBy(springDurationMs);
    // A widget given up with deleteLater goes when its deferred delete event is delivered, so
    // those events are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(leaving);
    EXPECT_EQ(list->rows().size(), 2u);
}

TEST_F(ModeListViewTest, ARowReadsAsOneButtonWithARenameActionAndHoldsItsFieldWhileRenaming)
{
    QAccessibleInterface* defaultRow = QAccessible::queryAccessibleInterface(&rowOf(en));
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(&rowOf(de));
    ASSERT_TRUE(defaultRow && shown);
    EXPECT_EQ(shown->role(), QAccessible::Button);
    // The tag is part of the spoken name, as is the health text in the line below, since neither
    // is offered as a child.
    EXPECT_EQ(defaultRow->text(QAccessible::Name).toStdString(), "EN, Default");
    EXPECT_EQ(shown->text(QAccessible::Name).toStdString(), "DE, 1 to translate");
    EXPECT_TRUE(shown->state().selected);
    EXPECT_FALSE(defaultRow->state().selected);
    // With no children a screen reader meets one button and not a button with loose labels in it.
    EXPECT_EQ(shown->childCount(), 0);

    QAccessibleActionInterface* actions = shown->actionInterface();
    ASSERT_TRUE(actions);
    ASSERT_TRUE(actions->actionNames().contains("Rename"));
    EXPECT_EQ(actions->localizedActionName("Rename"), "Rename");
    actions->doAction("Rename");
    drainEvents();
    ASSERT_TRUE(rowOf(de).isRenaming());
    // The field must be among the row's children during a rename, or assistive tools could not
    // reach it. Its position among them is left open.
    bool fieldReachable = false;
    for (int i = 0; i < shown->childCount(); ++i)
        fieldReachable |= shown->child(i)->object() == rowOf(de).renameField();
    EXPECT_TRUE(fieldReachable);
    QTest::keyClick(rowOf(de).renameField(), Qt::Key_Escape);
    drainEvents();
    // When the rename ends the row is a single button again.
    EXPECT_EQ(shown->childCount(), 0);
}

// A wheel scroll moves rows under a resting pointer, and away from it; the platform tells them
// only when the pointer moves, so the list does.
TEST_F(ModeListViewTest, AfterAWheelScrollTheRowUnderTheRestingPointerIsTheHoveredOne)
{
    std::vector<UUID> modes;
    // With the first two, 32 rows of 28 points make 896, far more than the host's 400, so there is
    // something to scroll.
    for (int i = 1; i <= 30; ++i)
        modes.push_back(document->addMode("Mode " + std::to_string(i), std::nullopt, UUID()).id);
    settle();
    // Back to the top, so that the first added mode's row is in view for the pointer.
    list->verticalScrollBar()->setValue(0);
    settle();
    QPointer<ModeSidebarRow> before = list->row(modes[0]);
    QCursor::setPos(before->mapToGlobal(QPoint(90, 14)));
    drainEvents();
    // Without this starting point, the row not being hovered at the end would prove nothing.
    ASSERT_TRUE(before->isHovered());

    std::vector<ModeSidebarRow*> rows;
    for (const UUID& mode : modes)
        rows.push_back(list->row(mode));
    ModeSidebarRow* under = wheelUnderRestingPointer(*list, rows);
    ASSERT_TRUE(under && before);
    // The scroll must have brought another row under the pointer, or the two checks below would
    // contradict each other.
    ASSERT_NE(under, before);
    EXPECT_FALSE(before->isHovered());
    EXPECT_TRUE(under->isHovered());
}
