#include "ModesFixture.h"
#include "dataui/ModeIcon.h"
#include "dataui/ModeList.h"
#include "dataui/ModeSwitcher.h"
#include "ui/OneLineLabel.h"
#include "ui/PanelText.h"
#include "ui/Popover.h"
#include "ui/ScriptedDialogs.h"
#include "ui/WindowTheme.h"
#include "support/TabWalk.h"

#include <QApplication>

#include <QTest>

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

class ModeSwitcherTest : public testing::Test, public ModesFixture {
protected:
    ModeSwitcherTest()
    {
        addTexts();
        host.resize(400, 120);
        switcher = new ModeSwitcher(*document, &host);
        switcher->move(100, 40);
        host.show();
        settle();
    }

    void clickSwitcher()
    {
        QTest::mouseClick(switcher, Qt::LeftButton, {}, switcher->rect().center());
        drainEvents();
    }
    void clickRow(int index)
    {
        ModeListRow* row = switcher->list()->rows().at(std::size_t(index));
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        drainEvents();
    }
    // The most saturated pixel of the drawn name: the accent shows, the label colour is grey.
    QColor nameColor() const
    {
        const QImage image = switcher->nameLabel()->grab().toImage();
        QColor best = QColor(Qt::white);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.hsvSaturation() > best.hsvSaturation())
                    best = pixel;
            }
        return best;
    }

    QWidget host;
    ModeSwitcher* switcher = nullptr;
};

} // namespace

TEST_F(ModeSwitcherTest, TheButtonNamesTheModeInItsColourWithTooltipAndBranchSymbol)
{
    const ThemeColors& c = WindowTheme::colors();
    // DE shows: accent name, the short tooltip.
    EXPECT_EQ(switcher->nameLabel()->text(), "DE");
    EXPECT_EQ(switcher->accessibleName(), "Mode: DE");
    EXPECT_TRUE(switcher->toolTip().contains("Showing DE. Click to switch or add modes."));
    EXPECT_GT(nameColor().hsvSaturation(), 100);
    EXPECT_NEAR(nameColor().hsvHue(), c.accent.hsvHue(), 12);
    EXPECT_FALSE(switcher->icon()->isShown());
    EXPECT_EQ(switcher->height(), 26);

    scene().forkLayer(headlineID, de);
    settle();
    EXPECT_TRUE(switcher->icon()->isVisible());

    show(en);
    settle();
    EXPECT_EQ(switcher->nameLabel()->text(), "EN");
    EXPECT_EQ(switcher->accessibleName(), "Mode: EN");
    EXPECT_EQ(switcher->toolTip(), plainTooltip("Showing EN, the default mode. Click to switch or add modes."));
    EXPECT_LT(nameColor().hsvSaturation(), 40) << "the default mode's name is drawn in the label colour";
    // The default mode never shows the branch.
    EXPECT_FALSE(switcher->icon()->isShown());

    // A long name is cut rather than widening the toolbar.
    const int width = switcher->width();
    document->modes->renameMode(en, std::string(200, 'W'));
    settle();
    EXPECT_LE(switcher->width(), width + ModeSwitcher::maximumNameWidth);
    EXPECT_LE(switcher->nameLabel()->width(), ModeSwitcher::maximumNameWidth);
}

TEST_F(ModeSwitcherTest, TheOrangeDotFollowsAnOverflowingTextInAnyMode)
{
    EXPECT_FALSE(switcher->overflowDot()->isVisible());
    // Too long only in DE, while EN is shown.
    scene().forkLayer(headlineID, de);
    TextContent content = headline().content.get();
    content.text = std::string(600, 'M');
    headline().content.set(content);
    show(en);
    settle();
    EXPECT_TRUE(switcher->overflowDot()->isVisible());
    document->removeMode(de);
    settle();
    EXPECT_FALSE(switcher->overflowDot()->isVisible());
}

TEST_F(ModeSwitcherTest, ThePopoverListsTheModesWithHealthAndAPickClosesIt)
{
    clickSwitcher();
    ASSERT_TRUE(switcher->isOpen());
    EXPECT_EQ(switcher->popover()->placement(), Popover::Placement::below);
    ModeList* list = switcher->list();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->width(), ModeList::listWidth);
    ASSERT_EQ(list->rows().size(), 2u);
    const ModeListRow& enRow = *list->rows()[0];
    const ModeListRow& deRow = *list->rows()[1];
    EXPECT_EQ(enRow.nameLabel()->text(), "EN");
    EXPECT_TRUE(enRow.defaultTag()->isVisible());
    EXPECT_FALSE(enRow.healthLabel()->isVisible());
    EXPECT_FALSE(deRow.defaultTag()->isVisible());
    EXPECT_TRUE(deRow.isChecked());
    ASSERT_TRUE(deRow.healthLabel()->isVisible());
    EXPECT_EQ(deRow.healthLabel()->text(), "1 to translate");

    // The rows follow the model while open.
    texts->setValue(DataValue::text("Nur Englisch"), rows[1], titleField, de);
    settle();
    EXPECT_FALSE(list->rows()[1]->healthLabel()->isVisible());

    // Picking the active mode changes nothing and still closes the list.
    const std::size_t steps = undo->undoCount();
    clickRow(1);
    settle();
    EXPECT_FALSE(switcher->isOpen());
    EXPECT_EQ(document->modes->activeModeID.get(), de);
    EXPECT_EQ(undo->undoCount(), steps);

    // Picking another shows it everywhere, as one step.
    clickSwitcher();
    clickRow(0);
    settle();
    EXPECT_FALSE(switcher->isOpen());
    EXPECT_TRUE(document->modes->isBaseModeActive());
    EXPECT_FALSE(scene().shownModeID.get());
    EXPECT_EQ(switcher->nameLabel()->text(), "EN");
    EXPECT_EQ(undo->undoCount(), steps + 1);
    undo->undo();
    settle();
    EXPECT_EQ(document->modes->activeModeID.get(), de);
}

TEST_F(ModeSwitcherTest, ClickingTheButtonAgainClosesTheList)
{
    clickSwitcher();
    ASSERT_TRUE(switcher->isOpen());
    clickSwitcher();
    EXPECT_FALSE(switcher->isOpen());
    clickSwitcher();
    EXPECT_TRUE(switcher->isOpen());
    QTest::keyClick(switcher->popover(), Qt::Key_Escape);
    drainEvents();
    EXPECT_FALSE(switcher->isOpen());
}

TEST_F(ModeSwitcherTest, AddModeClosesTheListAndAsksForTheNewMode)
{
    ScriptedDialogs dialogs;
    clickSwitcher();
    ModeList* list = switcher->list();
    ASSERT_TRUE(list);
    QTest::mouseClick(list->addButton(), Qt::LeftButton, {}, list->addButton()->rect().center());
    drainEvents();
    EXPECT_FALSE(switcher->isOpen());
    ASSERT_TRUE(dialogs.hasPending());
    EXPECT_TRUE(switcher->isAdding());
    EXPECT_EQ(dialogs.pending().choiceRequest.title, "New Mode");
    EXPECT_EQ(dialogs.pending().choiceRequest.buttons.at(0).title, "Copy of DE");
    dialogs.answerChoice({ 0, "FR" });
    settle();
    EXPECT_FALSE(switcher->isAdding());
    EXPECT_EQ(document->modes->activeMode().name, "FR");
    EXPECT_EQ(switcher->nameLabel()->text(), "FR");
    // A copy of DE: its translation came along.
    const DataValue copied = texts->value(rows[0], titleField);
    ASSERT_TRUE(copied.asText());
    EXPECT_EQ(*copied.asText(), "Hallo");

    // With one mode the list has its single default row and "Add Mode…".
    document->removeMode(document->modes->activeModeID.get());
    document->removeMode(de);
    settle();
    clickSwitcher();
    ASSERT_EQ(switcher->list()->rows().size(), 1u);
    EXPECT_TRUE(switcher->list()->rows()[0]->defaultTag()->isVisible());
    EXPECT_TRUE(switcher->list()->addButton()->isVisible());
}

// The list opens with the keys on its first mode; Tab walks the modes and then "Add Mode…", the
// arrows move along them, and Return or Space picks the one with the keys.
TEST_F(ModeSwitcherTest, TheListTakesTheKeysAtItsFirstModeAndPicksWithArrowsAndReturn)
{
    document->addMode("FR", std::nullopt, UUID());
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    const struct {
        const char* name;
        std::vector<int> keys;
        // The mode shown afterwards, or none when the new-mode prompt is asked for.
        const char* shown;
    } cases[] = {
        { "Return", { Qt::Key_Return }, "EN" },
        { "Down, Return", { Qt::Key_Down, Qt::Key_Return }, "DE" },
        { "Down twice, Enter", { Qt::Key_Down, Qt::Key_Down, Qt::Key_Enter }, "FR" },
        { "Up at the top, Return", { Qt::Key_Up, Qt::Key_Return }, "EN" },
        { "past the modes and back up, Return", { Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Return }, "FR" },
        { "Down, Space", { Qt::Key_Down, Qt::Key_Space }, "DE" },
        { "down to Add Mode…, Return", { Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return }, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogs dialogs;
        show(de);
        settle();
        clickSwitcher();
        ASSERT_TRUE(switcher->isOpen());
        ModeList* list = switcher->list();
        ASSERT_TRUE(list);
        ASSERT_EQ(list->rows().size(), 3u);
        EXPECT_EQ(QApplication::focusWidget(), list->rows().front());
        for (const int key : c.keys) {
            ASSERT_TRUE(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        }
        drainEvents();
        EXPECT_FALSE(switcher->isOpen());
        if (c.shown) {
            EXPECT_EQ(document->modes->activeMode().name, c.shown);
            EXPECT_FALSE(dialogs.hasPending());
        } else {
            EXPECT_TRUE(dialogs.hasPending());
            EXPECT_TRUE(switcher->isAdding());
            dialogs.answerChoice({});
            settle();
        }
    }

    // Opened by a click, the list shows no focus ring until the keys move: the first row looks
    // the same with the keys as after they left it, the second one does not.
    clickSwitcher();
    ModeList* list = switcher->list();
    ASSERT_TRUE(list);
    const QImage firstWithKeys = list->rows()[0]->grab().toImage();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(list->rows()[0]->grab().toImage(), firstWithKeys);
    const QImage secondWithKeys = list->rows()[1]->grab().toImage();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_NE(list->rows()[1]->grab().toImage(), secondWithKeys);

    // Tab and Shift+Tab go through the list as it reads: the modes, then "Add Mode…".
    const std::vector<QWidget*> order { list->rows()[0], list->rows()[1], list->rows()[2], list->addButton() };
    EXPECT_EQ(widgetNames(tabWalk(list, order.front())), widgetNames(order));
    EXPECT_EQ(widgetNames(tabWalk(list, order.back(), true)), widgetNames({ order.rbegin(), order.rend() }));
}
