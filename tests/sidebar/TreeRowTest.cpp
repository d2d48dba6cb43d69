/*
 * Puts one tree row in a small window and checks its layout, its mouse, keyboard and accessibility
 * behaviour, and what it paints. The row reports through callbacks, which the fixture counts or
 * collects, and a second text field beside it shows where the keyboard focus goes. Where focus,
 * layout or painting changes arrive later as events, the tests drain or wait for them before they
 * check.
 */
#include "sidebar/TreeRow.h"
#include "sidebar/TreeToggleButton.h"
#include "support/TestSupport.h"
#include "ui/WindowTheme.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

// A row in a window of its own, beside a second field that can take the keyboard focus; it
// records what it reports.
struct TreeRowFixture {
    TreeRowFixture()
    {
        // Moves the real pointer far from the window, so that no hover arises except the one a
        // test sends.
        QCursor::setPos(QPoint(5000, 5000));
        window.resize(300, 80);
        row = new TreeRow(&window);
        row->setGeometry(0, 0, 300, 26);
        other = new QLineEdit(&window);
        other->setGeometry(0, 40, 200, 24);
        row->setTitle("Scene 1");
        row->setSystemImage("number");
        row->onSelect = [this] { ++selects; };
        row->onRename = [this](const QString& name) { renames << name; };
        window.show();
        // An ASSERT cannot be used in a constructor because it returns, so a failure here is
        // recorded and the setup goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Focus is given only within an active window, and the rename tests depend on it.
        window.activateWindow();
        drainEvents();
    }

    // Sends the event straight to the widget, so the hover state has already changed when this
    // returns and the pointer need not move.
    void hover(QWidget* widget, bool in)
    {
        if (in) {
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)));
            QApplication::sendEvent(widget, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(widget, &leave);
        }
    }

    QWidget window;
    // A child of the window, like the field below, and deleted with it.
    TreeRow* row;
    QLineEdit* other;
    int selects = 0;
    QStringList renames;
};

} // namespace

TEST(TreeRow, LayoutLinesUpIconsWithAndWithoutAChevron)
{
    TreeRowFixture f;
    EXPECT_EQ(f.row->height(), 26);
    EXPECT_EQ(f.row->leadingPadding(), 4);
    // 4 of padding, 14 for the chevron and 6 of gap put the icon at 24, although this row has no
    // chevron. The space is kept free so that icons line up with those of expandable rows. One
    // level of depth adds 16, which makes the padding 20.
    EXPECT_EQ(f.row->iconRect().left(), 4 + 14 + 6);
    f.row->setDepth(1);
    EXPECT_EQ(f.row->leadingPadding(), 20);
    const int iconWithoutChevron = f.row->iconRect().left();
    f.row->setExpandable(true);
    EXPECT_EQ(f.row->iconRect().left(), iconWithoutChevron);
    EXPECT_TRUE(f.row->chevron()->isVisible());
    EXPECT_EQ(f.row->chevron()->geometry(), QRect(20, 0, 14, 26));
}

TEST(TreeRow, ChevronTurnsAndReportsTheNewExpansion)
{
    TreeRowFixture f;
    std::vector<bool> changes;
    f.row->setExpandable(true);
    // The handler hands the new value back with setExpanded, as a row's owner would. The angle can
    // be read right after the click because this test program switches animations off.
    f.row->onExpandedChange = [&](bool expanded) {
        changes.push_back(expanded);
        f.row->setExpanded(expanded);
    };
    EXPECT_EQ(f.row->chevron()->accessibleName(), "Expand");
    QTest::mouseClick(f.row->chevron(), Qt::LeftButton, {}, QPoint(7, 13));
    EXPECT_EQ(changes, std::vector<bool> { true });
    EXPECT_EQ(f.row->chevron()->angle(), 90);
    EXPECT_EQ(f.row->chevron()->accessibleName(), "Collapse");
    EXPECT_EQ(f.selects, 0);
    // The whole strip of 14 by 26 is meant to be clickable, so the second click goes to its
    // corner.
    QTest::mouseClick(f.row->chevron(), Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(changes, (std::vector<bool> { true, false }));
    EXPECT_EQ(f.row->chevron()->angle(), 0);
}

TEST(TreeRow, ClickSelectsWithoutTakingTheFocus)
{
    TreeRowFixture f;
    f.other->setFocus();
    QTest::mouseClick(f.row, Qt::LeftButton, {}, QPoint(100, 13));
    EXPECT_EQ(f.selects, 1);
    EXPECT_TRUE(f.other->hasFocus());
}

TEST(TreeRow, DoubleClickRenamesAndReturnCommitsOnce)
{
    TreeRowFixture f;
    QTest::mouseDClick(f.row, Qt::LeftButton, {}, QPoint(100, 13));
    // A double click is made of two presses, and the test leaves open how many of them select.
    EXPECT_GE(f.selects, 1);
    ASSERT_TRUE(f.row->isRenaming());
    QLineEdit* field = f.row->renameField();
    EXPECT_TRUE(field->isVisible());
    EXPECT_EQ(field->text(), "Scene 1");
    EXPECT_EQ(field->placeholderText(), "Name");
    EXPECT_TRUE(field->hasFocus());
    field->selectAll();
    // The spaces around the name must arrive in the callback untouched; the row does not trim
    // them.
    QTest::keyClicks(field, " Intro ");
    QTest::keyClick(field, Qt::Key_Return);
    drainEvents();
    EXPECT_FALSE(f.row->isRenaming());
    EXPECT_FALSE(field->isVisible());
    // Return hides the field, which then loses the focus, and losing the focus commits as well. A
    // single entry proves that the name is not reported twice.
    EXPECT_EQ(f.renames, QStringList { " Intro " });
}

TEST(TreeRow, EscapeCancelsAndFocusLossCommits)
{
    TreeRowFixture f;
    f.row->startRename();
    QTest::keyClicks(f.row->renameField(), "X");
    QTest::keyClick(f.row->renameField(), Qt::Key_Escape);
    drainEvents();
    EXPECT_FALSE(f.row->isRenaming());
    // Here the hidden field loses the focus too, and after Escape that must not commit the typed
    // text.
    EXPECT_TRUE(f.renames.isEmpty());

    f.row->startRename();
    // The cancelled "X" is gone, as each rename starts again from the row's title.
    EXPECT_EQ(f.row->renameField()->text(), "Scene 1");
    f.row->renameField()->setText("Outro");
    f.other->setFocus();
    drainEvents();
    EXPECT_EQ(f.renames, QStringList { "Outro" });
    EXPECT_FALSE(f.row->isRenaming());
    // Ending the rename must leave the focus where the user put it and not pull it back to the
    // row.
    EXPECT_TRUE(f.other->hasFocus());
}

TEST(TreeRow, ContextMenuStartsWithRenameThenTheOwnersItems)
{
    TreeRowFixture f;
    bool ownItem = false;
    f.row->menu = [&](QMenu& menu) { menu.addAction("Own", [&] { ownItem = true; }); };
    QMenu* menu = f.row->openContextMenu(QPoint(10, 10));
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "Rename");
    EXPECT_EQ(menu->actions()[1]->text(), "Own");
    menu->close();
    // Triggered after the menu has closed, so the action has to outlive the popup. Rename must
    // then stay open with nothing committed, and the row has been selected once.
    menu->actions()[0]->trigger();
    drainEvents();
    EXPECT_TRUE(f.row->isRenaming());
    EXPECT_TRUE(f.renames.isEmpty());
    EXPECT_EQ(f.selects, 1);
}

TEST(TreeRow, HoverIsReportedAndTogglesShowOnlyWhileHoveredOrOn)
{
    TreeRowFixture f;
    auto* lock = new TreeToggleButton;
    lock->set("Lock", "lock.open", false);
    int locks = 0;
    lock->action = [&] { ++locks; };
    f.row->setTrailing(lock);
    f.row->onHoverChanged = [&](bool hovered) { lock->setRowHovered(hovered); };
    // QRect::right() is the last pixel inside, so a width of 300 less 6 of padding gives 293.
    EXPECT_EQ(lock->geometry().right(), 300 - 6 - 1);

    EXPECT_FALSE(lock->isShown());
    // While it is not shown, the toggle lets mouse events through, so a click at that spot reaches
    // the row beneath.
    EXPECT_TRUE(lock->testAttribute(Qt::WA_TransparentForMouseEvents));
    f.hover(f.row, true);
    EXPECT_TRUE(f.row->isHovered());
    EXPECT_TRUE(lock->isShown());
    EXPECT_EQ(lock->toolTip().contains("Lock"), true);
    QTest::mouseClick(lock, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(locks, 1);
    EXPECT_EQ(f.selects, 0);

    // A toggle that is on stays shown without any hover. Once it is off it hides at once, with no
    // further hover event needed.
    lock->set("Unlock", "lock.fill", true);
    f.hover(f.row, false);
    EXPECT_FALSE(f.row->isHovered());
    EXPECT_TRUE(lock->isShown());
    lock->set("Lock", "lock.open", false);
    EXPECT_FALSE(lock->isShown());
}

TEST(TreeRow, ReadsAsOneSelectableButtonWithARenameAction)
{
    TreeRowFixture f;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(f.row);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Scene 1");
    EXPECT_FALSE(accessible->state().selected);
    f.row->setSelected(true);
    // The interface fetched before the change reports the new state, so it reads the row live.
    EXPECT_TRUE(accessible->state().selected);

    QAccessibleActionInterface* actions = accessible->actionInterface();
    ASSERT_TRUE(actions);
    ASSERT_TRUE(actions->actionNames().contains("Rename"));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(f.selects, 1);

    actions->doAction("Rename");
    drainEvents();
    ASSERT_TRUE(f.row->isRenaming());
    EXPECT_TRUE(f.row->renameField()->hasFocus());
    QTest::keyClicks(f.row->renameField(), "Intro");
    QTest::keyClick(f.row->renameField(), Qt::Key_Return);
    // The text was typed without selecting anything first, so a rename has to start with the whole
    // title selected; otherwise "Scene 1" would still be part of the result.
    EXPECT_EQ(f.renames, QStringList { "Intro" });
}

// A drop target is filled with the accent, so it never reads as the keyboard's focus ring, which
// leaves the row's inside as it was.
TEST(TreeRow, ADropTargetIsFilledWhileTheFocusRingIsOnlyARing)
{
    TreeRowFixture f;
    const QPoint inside(200, 13);
    // The point lies to the right of the short title and inside the edges, so it shows the row's
    // background alone.
    auto colourInside = [&] { return f.row->grab().toImage().pixelColor(inside); };
    const QColor plain = colourInside();
    f.row->setFocusRing(true);
    EXPECT_EQ(colourInside(), plain);
    f.row->setFocusRing(false);
    f.row->setDropTarget(true);
    EXPECT_EQ(colourInside(), WindowTheme::colors().accent);
}

// Trailing controls that grow on their own (a count that got longer) move to the row's end and
// the title is cut anew at once, without the owner asking or the row being resized.
TEST(TreeRow, TrailingControlsThatGrowAreLaidOutAgainAndTheTitleCutAnew)
{
    TreeRowFixture f;
    auto* count = new QLabel("9");
    f.row->setTrailing(count);
    f.row->setTitle("Screenshots for the launch in every language");
    drainEvents();
    // One image is what the screen holds, the other a fresh rendering of the window. They differ
    // when something moved but was not repainted, which a fresh rendering alone would hide. Both
    // are converted to one format so that they can be compared.
    auto shown = [&] { return f.window.screen()->grabWindow(f.window.winId()).toImage().convertToFormat(QImage::Format_RGB32); };
    auto painted = [&] { return f.window.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    ASSERT_EQ(shown(), painted());

    count->setText("1,204,000,000");
    // The label asks for a new layout through a posted event, so its width follows a little later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return count->width() == count->sizeHint().width(); }));
    EXPECT_EQ(count->geometry().right() + 1 + TreeRow::trailingPadding, f.row->width());
    // The title ends 4 pixels before the controls, so it has to shrink as they grow.
    EXPECT_EQ(f.row->titleRect().right() + 1 + 4, count->x());
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == painted(); }));
}
