#include "export/ui/MCPConnectView.h"

#include "app/AppDelegate.h"
#include "app/DocumentController.h"
#include "app/EditorToolbar.h"
#include <QToolButton>
#include "app/ProjectWindow.h"
#include "export/ui/CopyableCode.h"
#include "platform/defaults/UserDefaults.h"
#include "support/TestSupport.h"
#include "ui/PanelField.h"
#include "ui/PanelFieldFace.h"
#include "ui/PanelIconButton.h"
#include "ui/Popover.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace tolvo;

namespace {

class MCPConnectViewTest : public testing::Test {
protected:
    void SetUp() override { UserDefaults::useFileForStandard(m_defaults.path() / "defaults.ini"); }

    // Chooses a client from the picker's menu with the keyboard, as a user would.
    static void choose(MCPConnectView& view, const QString& label)
    {
        QTest::mouseClick(view.clientPicker()->face(), Qt::LeftButton);
        QMenu* menu = view.clientPicker()->openedMenu();
        ASSERT_TRUE(menu);
        ASSERT_TRUE(test::spinUntil([&] { return menu->isVisible(); }));
        for (int step = 0; step < menu->actions().size() && (!menu->activeAction() || menu->activeAction()->text() != label); ++step)
            QTest::keyClick(menu, Qt::Key_Down);
        ASSERT_TRUE(menu->activeAction());
        ASSERT_EQ(menu->activeAction()->text(), label);
        QTest::keyClick(menu, Qt::Key_Return);
    }

    test::TemporaryDirectory m_defaults;
};

} // namespace

TEST_F(MCPConnectViewTest, StartsWithClaudeCodeAndTheCommandForThisExecutable)
{
    MCPConnectView view("/opt/My Apps/tolvo");
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.client(), MCPConnectClient::claudeCode);
    EXPECT_EQ(view.clientPicker()->face()->value(), "Claude Code");
    EXPECT_EQ(view.instructionLabel()->text(), "Run this in Terminal:");
    EXPECT_EQ(view.snippet()->code(), "claude mcp add tolvo -- '/opt/My Apps/tolvo' --mcp");
    EXPECT_EQ(view.snippet()->codeView()->toPlainText(), view.snippet()->code());
    EXPECT_EQ(view.width(), 380);
}

TEST_F(MCPConnectViewTest, TheChosenClientIsRememberedAndShownAgainNextTime)
{
    {
        MCPConnectView view("/usr/bin/tolvo");
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        choose(view, "Cursor");
        EXPECT_EQ(view.client(), MCPConnectClient::cursor);
        EXPECT_EQ(view.instructionLabel()->text(), "Add the tolvo entry to ~/.cursor/mcp.json:");
        EXPECT_EQ(view.snippet()->code(), mcpServerJSONEntry("/usr/bin/tolvo"));
        choose(view, "Other");
        EXPECT_EQ(UserDefaults::standard().stringValue(DefaultsKey::mcpConnectClient), "other");
    }
    MCPConnectView relaunched("/usr/bin/tolvo");
    EXPECT_EQ(relaunched.client(), MCPConnectClient::other);
    EXPECT_EQ(relaunched.clientPicker()->face()->value(), "Other");
    EXPECT_EQ(relaunched.snippet()->code(), "/usr/bin/tolvo --mcp");
}

TEST_F(MCPConnectViewTest, CopyPutsExactlyTheShownSnippetOnTheClipboard)
{
    UserDefaults::standard().setString(DefaultsKey::mcpConnectClient, "claudeDesktop");
    MCPConnectView view("/opt/a\"b\\c/tolvo");
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QWidget* copy = view.snippet()->copyButton();
    QTest::mouseClick(copy, Qt::LeftButton, {}, copy->rect().center());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), mcpServerJSONEntry("/opt/a\"b\\c/tolvo"));
    EXPECT_FALSE(QGuiApplication::clipboard()->text().endsWith('\n'));
    EXPECT_EQ(copy->accessibleName(), "Copied");
}

TEST_F(MCPConnectViewTest, ThePopoverHangsBelowItsButtonAndEscapeClosesIt)
{
    QWidget window;
    window.resize(600, 500);
    auto* button = new QWidget(&window);
    button->setGeometry(280, 10, 22, 22);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QPointer<Popover> popover = showMCPConnectPopover(button);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popover));
    EXPECT_EQ(popover->placement(), Popover::Placement::below);
    const QRect anchor(button->mapToGlobal(QPoint(0, 0)), button->size());
    EXPECT_EQ(popover->arrowTip(), QPoint(anchor.center().x(), anchor.bottom() + 1));
    EXPECT_EQ(popover->geometry().top(), anchor.bottom() + 1);
    auto* view = popover->findChild<MCPConnectView*>();
    ASSERT_TRUE(view);
    // The whole view shows: nothing of it is cut by the bubble.
    EXPECT_GE(popover->height(), view->layout()->totalHeightForWidth(380));

    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : popover.data(), Qt::Key_Escape);
    EXPECT_TRUE(test::spinUntil([&] { return popover.isNull() || !popover->isVisible(); }));
}

TEST_F(MCPConnectViewTest, HelpConnectAIOpensThePopoverBelowTheToolbarButtonOfTheProjectWindow)
{
    AppDelegate delegate;
    ProjectWindow* window = delegate.documentController().newDocument();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QMenuBar* bar = window->menuBar();
    QAction* help = nullptr;
    for (QAction* title : bar->actions()) {
        if (title->text() == "&Help")
            help = title;
    }
    ASSERT_TRUE(help);

    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(help).center());
    QMenu* menu = help->menu();
    ASSERT_TRUE(test::spinUntil([&] { return menu->isVisible(); }));
    QTest::keyClick(menu, Qt::Key_Down);
    ASSERT_TRUE(menu->activeAction());
    EXPECT_EQ(menu->activeAction()->text(), "Connect AI…");
    QTest::keyClick(menu, Qt::Key_Return);

    QPointer<Popover> popover = window->connectAIPopover();
    ASSERT_TRUE(popover);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popover));
    EXPECT_TRUE(popover->findChild<MCPConnectView*>());
    EXPECT_EQ(popover->placement(), Popover::Placement::below);
    const QWidget* button = window->toolbar()->connectAIButton();
    const QRect anchor(button->mapToGlobal(QPoint(0, 0)), button->size());
    // The offscreen screen is narrower than the window, so only the height is the button's.
    EXPECT_NEAR(popover->arrowTip().y(), anchor.bottom() + 1, 1);

    // Chosen again, it closes.
    delegate.documentController().connectAIAction()->trigger();
    EXPECT_TRUE(test::spinUntil([&] { return popover.isNull() || !popover->isVisible(); }));
    window->setCloseGuard(nullptr);
    window->close();
}
