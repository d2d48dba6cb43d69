/*
 * Drives the mode switcher inside a live project window and checks the resulting document state.
 * Each test saves a small project of two modes, opens it through a DocumentController, waits until
 * the window is exposed and active, and then finds the switcher in the toolbar. Clicks are sent by
 * QTest, while the second test types through the X server's keyboard. Popups, dialogs and focus
 * change asynchronously, so a step polls with spinUntil for its effect before the next one relies
 * on it.
 */
#include "app/DocumentController.h"
#include "app/EditorToolbar.h"
#include "app/ProjectWindow.h"
#include "dataui/ModeList.h"
#include "dataui/ModeSwitcher.h"
#include "model/MockupDocument.h"
#include "persistence/TolvoPackage.h"
#include "platform/document/PackageWriter.h"
#include "support/TestSupport.h"
#include "XServerInput.h"
#include "ui/Popover.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace tolvo;
namespace fs = std::filesystem;

namespace {

// The condition is never true, so spinUntil uses up its 50 and the event loop gets time to handle
// what the click set off.
void clickOnXServer(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    test::spinUntil([] { return false; }, 50);
}

// A project of the modes EN and DE, saved in `temp`: its path.
fs::path projectOfTwoModes(const test::TemporaryDirectory& temp)
{
    const fs::path path = temp.path() / "Modes.tolvo";
    MockupDocument document;
    // The base mode is renamed instead of a mode being added, so the project holds exactly two
    // modes: EN in row 0 of the list and DE in row 1.
    document.modes->renameMode(document.modes->baseMode().id, "EN");
    document.addMode("DE", std::nullopt, UUID());
    writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);
    return path;
}

} // namespace

// The switcher's popup on a real X server: a pick closes it, a second click on the button closes
// it rather than opening it again, and "Add Mode…" leads to the New Mode prompt.
TEST(ModeSwitcherOnXServer, PickCloseAndAddThroughThePopup)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    test::TemporaryDirectory temp;
    DocumentController documents;
    // The QPointer turns null if the window is destroyed, so it can't dangle while events are
    // being processed.
    QPointer<ProjectWindow> window = documents.openDocument(projectOfTwoModes(temp));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    MockupDocument& document = *window->document();
    auto* switcher = qobject_cast<ModeSwitcher*>(window->findChild<EditorToolbar*>()->modeSwitcher());
    ASSERT_TRUE(switcher && switcher->isVisible());

    clickOnXServer(switcher);
    ASSERT_TRUE(test::spinUntil([&] { return switcher->isOpen(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(switcher->popover()));
    // Row 1 is DE. EN is active when the project opens, so the pick has to change the active mode.
    clickOnXServer(switcher->list()->rows().at(1));
    EXPECT_TRUE(test::spinUntil([&] { return !switcher->isOpen(); }));
    EXPECT_EQ(document.modes->activeMode().name, "DE");

    clickOnXServer(switcher);
    ASSERT_TRUE(test::spinUntil([&] { return switcher->isOpen(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(switcher->popover()));
    clickOnXServer(switcher);
    EXPECT_TRUE(test::spinUntil([&] { return !switcher->isOpen(); }));
    // A popup that closes on the press could be opened again by the same click's release. The list
    // is checked once more after a pause, because the first moment it is closed doesn't prove that
    // it stays closed.
    test::spinUntil([] { return false; }, 200);
    EXPECT_FALSE(switcher->isOpen());

    clickOnXServer(switcher);
    ASSERT_TRUE(test::spinUntil([&] { return switcher->isOpen(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(switcher->popover()));
    clickOnXServer(switcher->list()->addButton());
    QDialog* prompt = nullptr;
    // The condition also stores the dialog it finds, so `prompt` is set once the wait succeeds.
    // findChild gives null until the dialog exists.
    ASSERT_TRUE(test::spinUntil([&] { return (prompt = window->findChild<QDialog*>()) && prompt->isVisible(); }));
    EXPECT_FALSE(switcher->isOpen());
    QLineEdit* field = prompt->findChild<QLineEdit*>();
    ASSERT_TRUE(field);
    QTest::keyClicks(field, "FR");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(test::spinUntil([&] { return document.modes->activeMode().name == "FR"; }));
    EXPECT_TRUE(test::spinUntil([&] { return switcher->accessibleName() == "Mode: FR"; }));
    window->close();
    test::drainEvents();
}

// The New Mode prompt by the X server's keys: a name typed, Tab three times to Cancel, Return
// adds no mode; Return in the field adds it.
TEST(ModeSwitcherOnXServer, ReturnInTheNewModePromptPressesTheButtonTabReached)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    test::XServerInput input;
    ASSERT_TRUE(input.isReady()) << "libX11 and libXtst are needed to drive the keyboard";
    test::TemporaryDirectory temp;
    DocumentController documents;
    QPointer<ProjectWindow> window = documents.openDocument(projectOfTwoModes(temp));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    MockupDocument& document = *window->document();
    auto* switcher = qobject_cast<ModeSwitcher*>(window->findChild<EditorToolbar*>()->modeSwitcher());
    ASSERT_TRUE(switcher && switcher->isVisible());

    // Hidden dialogs are passed over, since a dismissed prompt may still be a child of the window
    // when the next one opens.
    const auto shownPrompt = [&]() -> QDialog* {
        for (QDialog* dialog : window->findChildren<QDialog*>()) {
            if (dialog->isVisible())
                return dialog;
        }
        return nullptr;
    };
    // Failure is reported as null because gtest's ASSERT macros can't be used in a lambda that
    // returns a value; the caller asserts on the result.
    const auto openPrompt = [&]() -> QDialog* {
        clickOnXServer(switcher);
        if (!test::spinUntil([&] { return switcher->isOpen(); }) || !QTest::qWaitForWindowExposed(switcher->popover()))
            return nullptr;
        clickOnXServer(switcher->list()->addButton());
        QDialog* prompt = nullptr;
        if (!test::spinUntil([&] { return (prompt = shownPrompt()); }))
            return nullptr;
        // Keys from the X server go to the window that has the focus there, so the prompt must be
        // active before typing starts.
        return QTest::qWaitForWindowActive(prompt) ? prompt : nullptr;
    };
    QDialog* prompt = openPrompt();
    ASSERT_TRUE(prompt);
    input.typeLetters("xx");
    // The server's keys arrive asynchronously. Seeing the text proves that they reach the field
    // before Tab moves the focus away.
    ASSERT_TRUE(test::spinUntil([&] { return prompt->findChild<QLineEdit*>()->text() == "xx"; }));
    for (int i = 0; i < 3; ++i)
        input.pressKeys({ test::XServerInput::tabKey });
    ASSERT_TRUE(test::spinUntil([&] {
        auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
        return button && button->text() == "Cancel";
    }));
    input.pressKeys({ test::XServerInput::returnKey });
    ASSERT_TRUE(test::spinUntil([&] { return !shownPrompt(); }));
    // Leaves time for a mode that would be added late, after the prompt has gone.
    test::spinUntil([] { return false; }, 100);
    EXPECT_EQ(document.modes->modes.get().size(), 2u);
    EXPECT_EQ(document.modes->activeMode().name, "EN");

    prompt = openPrompt();
    ASSERT_TRUE(prompt);
    input.typeLetters("xx");
    input.pressKeys({ test::XServerInput::returnKey });
    EXPECT_TRUE(test::spinUntil([&] { return document.modes->activeMode().name == "xx"; }));
    // EN and DE plus the new mode make three, so the cancelled prompt before it left nothing
    // behind.
    EXPECT_EQ(document.modes->modes.get().size(), 3u);
    window->close();
}
