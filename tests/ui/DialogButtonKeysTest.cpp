#include "support/TabWalk.h"
#include "support/TestSupport.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace tolvo;
using namespace tolvo::test;

namespace {

using Role = MessageButton::Role;

// The dialog of the given type opened over `window`, once it has the keys.
template <typename Dialog>
Dialog* dialogOver(QWidget& window)
{
    Dialog* dialog = nullptr;
    spinUntil([&] {
        dialog = window.findChild<Dialog*>();
        return dialog && dialog->isVisible() && QApplication::activeWindow() == dialog;
    });
    return dialog;
}

QPushButton* buttonTitled(QDialog* dialog, const QString& title)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == title)
            return button;
    }
    return nullptr;
}

// Presses Tab where the keys are until they reach the button titled `title`, then Return there.
bool tabToAndPressReturn(QDialog* dialog, const QString& title)
{
    QPushButton* target = buttonTitled(dialog, title);
    if (!target || !tabUntil(target, [dialog] { pressAtFocus(dialog, Qt::Key_Tab); }))
        return false;
    pressAtFocus(dialog, Qt::Key_Return);
    return true;
}

class DialogButtonKeys : public testing::Test {
protected:
    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QWidget window;
};

const std::vector<MessageButton> newModeButtons = { { "Copy of DE", Role::normal }, { "Empty", Role::normal }, { "Cancel", Role::cancel } };
const std::vector<MessageButton> deleteButtons = { { "Delete Mode", Role::destructive }, { "Keep", Role::normal }, { "Cancel", Role::cancel } };

} // namespace

// In a prompt with a field, Return presses the button Tab took the keys to, whichever it is (a
// destructive one too: the person chose it); in the field it presses the default button.
TEST_F(DialogButtonKeys, ReturnInAChoicePromptPressesTheButtonWithTheKeysElseTheDefault)
{
    const struct {
        std::vector<MessageButton> buttons;
        const char* tabTo; // none: Return in the field
        int chosen;
    } cases[] = {
        { newModeButtons, "Cancel", 2 },
        { newModeButtons, "Empty", 1 },
        { newModeButtons, "Copy of DE", 0 },
        { newModeButtons, nullptr, 0 },
        { deleteButtons, "Delete Mode", 0 },
        { deleteButtons, "Cancel", 2 },
        { deleteButtons, nullptr, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tabTo ? c.tabTo : "the field");
        ChoicePromptRequest request;
        request.title = "New Mode";
        request.message = "Every collection gets the mode.";
        request.buttons = c.buttons;
        std::optional<ChoicePromptAnswer> answer;
        QtDialogs().choicePrompt(&window, request, [&](ChoicePromptAnswer given) { answer = given; });
        QDialog* dialog = dialogOver<QDialog>(window);
        ASSERT_TRUE(dialog);
        auto* field = dialog->findChild<QLineEdit*>();
        ASSERT_EQ(QApplication::focusWidget(), field);
        QTest::keyClicks(field, "XX");
        if (c.tabTo)
            ASSERT_TRUE(tabToAndPressReturn(dialog, c.tabTo));
        else
            pressAtFocus(dialog, Qt::Key_Return);
        ASSERT_TRUE(spinUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(answer->button, c.chosen);
        EXPECT_EQ(answer->text, "XX");
        drainEvents();
    }
}

// The same in an alert: Return presses the button Tab reached, and the safe default until then.
TEST_F(DialogButtonKeys, ReturnInAnAlertPressesTheButtonWithTheKeys)
{
    for (const auto& [tabTo, chosen] : std::vector<std::pair<const char*, int>> { { "Delete Mode", 0 }, { "Cancel", 2 }, { nullptr, 1 } }) {
        SCOPED_TRACE(tabTo ? tabTo : "the default");
        MessageRequest request;
        request.text = "Delete “EN”?";
        request.buttons = deleteButtons;
        std::optional<MessageAnswer> answer;
        QtDialogs().showMessage(&window, request, [&](MessageAnswer given) { answer = given; });
        auto* box = dialogOver<QMessageBox>(window);
        ASSERT_TRUE(box);
        if (tabTo)
            ASSERT_TRUE(tabToAndPressReturn(box, tabTo));
        else
            pressAtFocus(box, Qt::Key_Return);
        ASSERT_TRUE(spinUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(answer->button, chosen);
        drainEvents();
    }
}

TEST_F(DialogButtonKeys, ReturnInATextPromptPressesTheButtonWithTheKeysElseRenames)
{
    for (const char* tabTo : { "Cancel", static_cast<const char*>(nullptr) }) {
        SCOPED_TRACE(tabTo ? tabTo : "the field");
        PromptRequest request;
        request.title = "Rename";
        request.text = "EN";
        request.acceptTitle = "Rename";
        std::optional<std::optional<QString>> answer;
        QtDialogs().prompt(&window, request, [&](std::optional<QString> given) { answer = given; });
        auto* dialog = dialogOver<QInputDialog>(window);
        ASSERT_TRUE(dialog);
        if (tabTo)
            ASSERT_TRUE(tabToAndPressReturn(dialog, tabTo));
        else
            pressAtFocus(dialog, Qt::Key_Return);
        ASSERT_TRUE(spinUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, tabTo ? std::nullopt : std::optional<QString>("EN"));
        drainEvents();
    }
}

// A button the keys reached without the keyboard (a click, or the window handing them on) shows
// no ring, and Return there presses the default button.
TEST_F(DialogButtonKeys, ReturnOnAButtonWithoutTheRingPressesTheDefault)
{
    ChoicePromptRequest request;
    request.title = "New Mode";
    request.buttons = newModeButtons;
    std::optional<ChoicePromptAnswer> answer;
    QtDialogs().choicePrompt(&window, request, [&](ChoicePromptAnswer given) { answer = given; });
    QDialog* dialog = dialogOver<QDialog>(window);
    ASSERT_TRUE(dialog);
    QPushButton* empty = buttonTitled(dialog, "Empty");
    ASSERT_TRUE(empty);
    empty->setFocus(Qt::OtherFocusReason);
    pressAtFocus(dialog, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->button, 0);
}
