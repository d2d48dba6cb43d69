/*
 * Drives a shown ExportPickerSheet with mouse and keyboard and compares its labels, boxes and
 * buttons with what it hands to its callbacks. The callbacks write into an Answers that the test
 * holds, so a test can tell a changed choice on the sheet from one that was really answered. The
 * later tests follow the keyboard focus: the order in which Tab reaches the controls, and what
 * Return does at them. Document changes made while the sheet is open are followed by draining
 * events before the sheet is checked.
 */
#include "export/ui/ExportPickerSheet.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace tolvo;

namespace {

// What the sheet's callbacks have reported so far. The counters add up over a test, while `ids`
// and `modes` hold the last export's choice and stay as they are when the sheet's boxes change
// later.
struct Answers {
    int exports = 0;
    int cancels = 0;
    std::unordered_set<UUID> ids;
    std::vector<UUID> modes;
};

std::shared_ptr<MockupDocument> documentOf(int scenes)
{
    auto document = std::make_shared<MockupDocument>();
    // Counts the scenes the document already has, so a new document that starts with some still
    // ends at the wanted number.
    while (int(document->scenes.peek().size()) < scenes)
        document->addScene();
    return document;
}

// `ids` and `chosen` are the scenes and modes checked at the start, and `choices` the modes on
// offer; an empty `choices` gives the sheet without a modes column. The callbacks keep a reference
// to `answers`, so it must outlive the sheet: the tests declare it first, and it is then destroyed
// last.
std::unique_ptr<ExportPickerSheet> showPicker(std::shared_ptr<MockupDocument> document, std::unordered_set<UUID> ids,
                                              std::vector<DataMode> choices, std::unordered_set<UUID> chosen, Answers& answers)
{
    auto sheet = std::make_unique<ExportPickerSheet>(document, std::move(ids), std::move(choices), std::move(chosen),
        [&answers](const std::unordered_set<UUID>& picked, const std::vector<UUID>& modes) {
            ++answers.exports;
            answers.ids = picked;
            answers.modes = modes;
        },
        [&answers] { ++answers.cancels; });
    sheet->show();
    // Keyboard focus needs an active window, and the key presses in the tests rely on it.
    EXPECT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    return sheet;
}

void click(QAbstractButton* button)
{
    // A check box's hit area ends with its title; its indicator is at the left.
    const bool isBox = qobject_cast<QCheckBox*>(button) != nullptr;
    // A click at the centre of a wide box with a short or empty title could miss it, so boxes are
    // clicked 8 pixels from the left, on the indicator.
    QTest::mouseClick(button, Qt::LeftButton, {}, isBox ? QPoint(8, button->height() / 2) : button->rect().center());
}

} // namespace

TEST(ExportPickerSheet, OneModeProjectSelectsAllOrNoneAndAnswersReturnAndEscape)
{
    auto document = documentOf(3);
    std::unordered_set<UUID> all;
    for (const auto& scene : document->scenes.peek())
        all.insert(scene->id);
    Answers answers;
    auto sheet = showPicker(document, all, {}, {}, answers);
    EXPECT_EQ(sheet->width(), 380);
    // With no modes to choose from there is no modes link at all, and the summary names files
    // without folders.
    EXPECT_FALSE(sheet->modeSelectButton());
    EXPECT_EQ(sheet->summaryLabel()->text(), "3 PNG files");
    EXPECT_EQ(sheet->sceneSelectButton()->text(), "Select None");

    click(sheet->sceneSelectButton());
    EXPECT_EQ(sheet->sceneSelectButton()->text(), "Select All");
    EXPECT_EQ(sheet->summaryLabel()->text(), "0 PNG files");
    EXPECT_FALSE(sheet->chooseButton()->isEnabled());
    for (QCheckBox* box : sheet->sceneBoxes())
        EXPECT_FALSE(box->isChecked());
    // Return must not get round the disabled button: with no scene checked, nothing is exported.
    QTest::keyClick(sheet.get(), Qt::Key_Return);
    EXPECT_EQ(answers.exports, 0);

    // A click on a row's name toggles it as the box does.
    QCheckBox* second = sheet->sceneBoxes()[1];
    QWidget* row = second->parentWidget();
    // 20 pixels from the right edge is well away from the indicator, so this click tests the row
    // and not the box.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 20, row->height() / 2));
    EXPECT_TRUE(second->isChecked());
    EXPECT_EQ(sheet->summaryLabel()->text(), "1 PNG file");
    QTest::keyClick(sheet.get(), Qt::Key_Return);
    ASSERT_EQ(answers.exports, 1);
    EXPECT_EQ(answers.ids, (std::unordered_set<UUID> { document->scenes.peek()[1]->id }));
    EXPECT_TRUE(answers.modes.empty());

    // One of three scenes is checked, so the link selects the rest. The answered ids still hold
    // one scene, as changing the boxes is no answer; the sheet's own choice already holds three.
    click(sheet->sceneSelectButton());
    EXPECT_EQ(answers.ids.size(), 1u);
    EXPECT_EQ(sheet->sceneIDs(), all);
    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    EXPECT_EQ(answers.cancels, 1);
    // The callback merely counts, so Escape has left the sheet open and closing it reports a
    // second cancel.
    sheet->close();
    EXPECT_EQ(answers.cancels, 2) << "the title bar's close is Cancel";
}

TEST(ExportPickerSheet, ModesStartWithTheActiveOneAndPassInModeOrder)
{
    auto document = documentOf(3);
    const UUID english, german;
    // The last argument makes German the active mode, though it stands second in the list.
    document->modes->restore({ DataMode { english, "English" }, DataMode { german, "German" } }, german);
    const auto& scenes = document->scenes.peek();
    Answers answers;
    // Names that differ only in case are two modes.
    document->modes->renameMode(german, "english");
    auto sheet = showPicker(document, { scenes[0]->id, scenes[2]->id }, document->modes->modes.get(), { german }, answers);
    EXPECT_EQ(sheet->width(), 560);
    ASSERT_EQ(sheet->modeBoxes().size(), 2u);
    EXPECT_FALSE(sheet->modeBoxes()[0]->isChecked());
    EXPECT_TRUE(sheet->modeBoxes()[1]->isChecked());
    // The number of files is scenes times modes: 2 × 1 here, and 2 × 2 = 4 once the other mode is
    // checked. Each chosen mode gets a folder.
    EXPECT_EQ(sheet->summaryLabel()->text(), "2 PNG files in 1 folder");
    EXPECT_EQ(sheet->modeSelectButton()->text(), "Select All");

    click(sheet->modeBoxes()[0]);
    EXPECT_EQ(sheet->summaryLabel()->text(), "4 PNG files in 2 folders");
    EXPECT_EQ(sheet->modeSelectButton()->text(), "Select None");
    click(sheet->chooseButton());
    ASSERT_EQ(answers.exports, 1);
    // English was checked after German yet comes first: the modes are passed in the document's
    // order, not in the order of the clicks.
    EXPECT_EQ(answers.modes, (std::vector<UUID> { english, german }));
    EXPECT_EQ(answers.ids, (std::unordered_set<UUID> { scenes[0]->id, scenes[2]->id }));

    // No mode chosen writes nothing, whatever scenes are chosen.
    click(sheet->modeSelectButton());
    EXPECT_EQ(sheet->summaryLabel()->text(), "0 PNG files in 0 folders");
    EXPECT_FALSE(sheet->chooseButton()->isEnabled());
    // The export count stays at 1 from the earlier click, so Return did nothing here either.
    QTest::keyClick(sheet.get(), Qt::Key_Return);
    EXPECT_EQ(answers.exports, 1);
}

TEST(ExportPickerSheet, ListsHiddenScenesWithTheEyeAndFollowsRenames)
{
    auto document = documentOf(2);
    // A copy of the list, not a reference, because a scene is added further down and the indices
    // here must keep meaning the first two.
    const auto scenes = document->scenes.peek();
    scenes[1]->isVisible.set(false);
    Answers answers;
    // The second id is freshly made and belongs to no scene; it must neither be counted nor get a
    // row.
    auto sheet = showPicker(document, { scenes[1]->id, UUID() }, {}, {}, answers);
    ASSERT_EQ(sheet->hiddenMarks().size(), 1u);
    EXPECT_EQ(sheet->hiddenMarks()[0]->toolTip(), "Hidden scene");
    EXPECT_EQ(sheet->summaryLabel()->text(), "1 PNG file") << "an id of no scene does not count";

    scenes[0]->name.set("Renamed");
    document->addScene();
    // The open sheet catches up with the document's changes when events run, so its boxes are read
    // again after this.
    test::drainEvents();
    ASSERT_EQ(sheet->sceneBoxes().size(), 3u);
    EXPECT_EQ(sheet->sceneBoxes()[0]->accessibleName(), "Renamed");
    // The rebuilt list keeps the choice by scene: the renamed one stays unchecked and the hidden
    // one checked.
    EXPECT_FALSE(sheet->sceneBoxes()[0]->isChecked());
    EXPECT_TRUE(sheet->sceneBoxes()[1]->isChecked());
    click(sheet->chooseButton());
    EXPECT_EQ(answers.exports, 1);
    EXPECT_TRUE(answers.ids.contains(scenes[1]->id)) << "a hidden scene is exported when chosen";
}

namespace {

// What a person reads on each control: a button's or box's title, else its class.
std::vector<std::string> controlNames(const std::vector<QWidget*>& widgets)
{
    std::vector<std::string> names;
    for (const QWidget* widget : widgets) {
        QString name = widget->metaObject()->className();
        // Buttons that show no text are listed by their accessible name, so they can still be told
        // apart.
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            name += " " + (button->text().isEmpty() ? button->accessibleName() : button->text());
        names.push_back(name.toStdString());
    }
    // Lists of names are compared rather than lists of pointers, so a failed comparison prints
    // which controls were reached and in what order.
    return names;
}

// Gives `from` the keys as Tab would, then presses Tab (Shift+Tab when `backwards`) at the
// focused control until it comes round, listing where the keys stop.
std::vector<QWidget*> sheetTabWalk(QWidget* from, bool backwards)
{
    std::vector<QWidget*> stops;
    from->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    // The walk ends at the first control met a second time, or when nothing has the focus. For
    // stops A, B, C and then A again it returns A, B, C, so a control skipped by Tab is missing
    // from the result.
    for (QWidget* focus = QApplication::focusWidget(); focus && std::find(stops.begin(), stops.end(), focus) == stops.end();
         focus = QApplication::focusWidget()) {
        stops.push_back(focus);
        QTest::keyClick(focus, backwards ? Qt::Key_Backtab : Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    }
    return stops;
}

} // namespace

// Tab walks the sheet column by column, as it reads: each column's link button, then its check
// boxes, then the footer's buttons; the scrolling lists around the boxes are no stops, and
// Shift+Tab goes back the same way. Checking the last mode by the keyboard turns the modes' link
// into "Select None", which then unchecks them all.
TEST(ExportPickerSheet, TabWalksTheChoicesColumnByColumn)
{
    auto document = documentOf(3);
    const UUID english, german, french;
    document->modes->restore({ DataMode { english, "English" }, DataMode { german, "German" }, DataMode { french, "French" } }, german);
    Answers answers;
    std::unordered_set<UUID> all;
    for (const auto& scene : document->scenes.peek())
        all.insert(scene->id);
    auto sheet = showPicker(document, all, document->modes->modes.get(), { german }, answers);
    // The expected order is built from the sheet's own accessors, column by column, and is used
    // forwards for Tab and reversed for Shift+Tab.
    std::vector<QWidget*> order { sheet->sceneSelectButton() };
    for (QCheckBox* box : sheet->sceneBoxes())
        order.push_back(box);
    order.push_back(sheet->modeSelectButton());
    for (QCheckBox* box : sheet->modeBoxes())
        order.push_back(box);
    order.push_back(sheet->cancelButton());
    order.push_back(sheet->chooseButton());
    EXPECT_EQ(controlNames(sheetTabWalk(order.front(), false)), controlNames(order));
    EXPECT_EQ(controlNames(sheetTabWalk(order.back(), true)), controlNames({ order.rbegin(), order.rend() }));

    // A scene added meanwhile is reached where its row stands.
    document->addScene();
    test::drainEvents();
    ASSERT_EQ(sheet->sceneBoxes().size(), 4u);
    // The new scene's box is the fourth. Starting from the third shows that Tab goes on to it and
    // then to the modes link, so it was not appended after the footer's buttons.
    sheet->sceneBoxes()[2]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), sheet->sceneBoxes()[3]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), sheet->modeSelectButton());

    // German, at index 1, is checked from the start, so Space on the first and last boxes
    // completes the three.
    for (QCheckBox* box : { sheet->modeBoxes()[0], sheet->modeBoxes()[2] }) {
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_Space);
    }
    test::drainEvents();
    EXPECT_EQ(sheet->modeIDs().size(), 3u);
    EXPECT_EQ(sheet->modeSelectButton()->text(), "Select None");
    // The link's title has changed from "Select All" since the sheet was laid out; a width kept
    // from the old title could cut the new one.
    EXPECT_GE(sheet->modeSelectButton()->width(), sheet->modeSelectButton()->sizeHint().width()) << "the whole title shows";
    sheet->modeSelectButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(sheet->modeSelectButton(), Qt::Key_Space);
    EXPECT_EQ(sheet->modeSelectButton()->text(), "Select All");
    EXPECT_TRUE(sheet->modeIDs().empty());
    for (QCheckBox* box : sheet->modeBoxes())
        EXPECT_FALSE(box->isChecked());
}

// Return presses the button the keys are on: Shift+Tab to Cancel and Return cancels and chooses
// no folder (the host then closes the sheet); on a check box Return chooses the folder, on a
// list's link it selects, and a click on the link leaves Return with "Choose Folder…".
TEST(ExportPickerSheet, ReturnPressesTheButtonWithTheKeysElseChooseFolder)
{
    auto document = documentOf(2);
    std::unordered_set<UUID> all;
    for (const auto& scene : document->scenes.peek())
        all.insert(scene->id);
    Answers answers;
    auto sheet = showPicker(document, all, {}, {}, answers);

    // The link starts as "Select None", since both scenes are checked. The first Return therefore
    // clears them and the second checks them again, and neither counts as an export.
    sheet->sceneSelectButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(sheet->sceneIDs().empty());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(sheet->sceneIDs(), all);
    EXPECT_EQ(answers.exports, 0);

    sheet->sceneBoxes()[0]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(answers.exports, 1);

    // Steps back from the first scene's box, past the start of the order and round to the footer.
    // The limit of 20 presses keeps a broken tab order from looping forever; the assertion after
    // it then fails.
    for (int i = 0; i < 20 && QApplication::focusWidget() != sheet->cancelButton(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), sheet->cancelButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    test::drainEvents();
    EXPECT_EQ(answers.exports, 1) << "no folder is asked for";
    // The callback just counts, so the sheet stays open and the test can go on using it.
    EXPECT_EQ(answers.cancels, 1);

    sheet->sceneBoxes()[1]->setFocus(Qt::TabFocusReason);
    // Two clicks clear the scenes and check them again, so there is something to export when
    // Return is pressed. Had the click given the link the keys, Return would clear the choice and
    // the count would stay at 1.
    click(sheet->sceneSelectButton());
    click(sheet->sceneSelectButton());
    EXPECT_EQ(sheet->sceneIDs(), all);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(answers.exports, 2);
}
