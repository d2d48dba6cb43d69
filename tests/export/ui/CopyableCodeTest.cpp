/*
 * Drives a shown CopyableCode with real mouse clicks and checks the clipboard, the button's label
 * and the wrapping of long code. The time until the label turns back comes from a ManualClock, so
 * the tests advance it by exact amounts instead of waiting.
 */
#include "export/ui/CopyableCode.h"

#include "platform/clock/ManualClock.h"
#include "ui/PanelIconButton.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace tolvo;
using namespace std::chrono_literals;

namespace {

struct Shown {
    // Declared before `code`, because members are initialised in this order and `code` is built
    // with the clock.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    CopyableCode code;

    explicit Shown(const QString& text) : code(text, clock)
    {
        code.setFixedWidth(300);
        code.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&code));
    }

    void press() { QTest::mouseClick(code.copyButton(), Qt::LeftButton, {}, code.copyButton()->rect().center()); }
    QString label() const { return code.copyButton()->accessibleName(); }
};

} // namespace

TEST(CopyableCode, CopyPutsExactlyTheCodeOnTheClipboardAsPlainText)
{
    // The text holds line breaks, indentation and two backslashes in a row, so trimming or
    // unescaping on the way to the clipboard would show.
    const QString json = "{\n  \"a\": \"b\\\\c\"\n}";
    Shown shown(json);
    QGuiApplication::clipboard()->setText("something else");
    shown.press();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->text(), json);
    // A single format means no rich text travels along to be pasted instead.
    EXPECT_EQ(data->formats(), QStringList { "text/plain" });
}

TEST(CopyableCode, ReadsCopiedForOneAndAHalfSecondsAfterAPress)
{
    Shown shown("claude mcp add tolvo -- /usr/bin/tolvo --mcp");
    EXPECT_FALSE(shown.code.isCopied());
    EXPECT_EQ(shown.label(), "Copy");
    EXPECT_EQ(shown.code.copyButton()->toolTip().contains("Copy"), true);

    shown.press();
    EXPECT_TRUE(shown.code.isCopied());
    EXPECT_EQ(shown.label(), "Copied");
    shown.clock->advance(1499ms);
    EXPECT_TRUE(shown.code.isCopied());
    shown.clock->advance(1ms);
    EXPECT_FALSE(shown.code.isCopied());
    EXPECT_EQ(shown.label(), "Copy");

    // Each press starts its own wait; the first to end turns the label back.
    shown.press();
    // With the first press at 0 ms and the second at 1000 ms, the waits end at 1500 and 2500 ms.
    // The label turns back at 1500, and the second wait's end changes nothing and leaves no timer
    // pending.
    shown.clock->advance(1000ms);
    shown.press();
    EXPECT_TRUE(shown.code.isCopied());
    shown.clock->advance(500ms);
    EXPECT_FALSE(shown.code.isCopied());
    shown.clock->advance(1000ms);
    EXPECT_FALSE(shown.code.isCopied());
    EXPECT_EQ(shown.clock->pendingCount(), 0u);
}

TEST(CopyableCode, LongCodeWrapsAnywhereAndGrowsDownwardsInsteadOfCutting)
{
    // The path is 171 characters without a space, so breaking at words alone could not fit it into
    // 300 pixels.
    const QString line = "/opt/" + QString(160, 'x') + "/tolvo";
    Shown shown(line);
    const int oneLine = shown.code.codeView()->fontMetrics().lineSpacing();
    QTest::qWait(10);
    EXPECT_LE(shown.code.width(), 300);
    EXPECT_GE(shown.code.codeView()->height(), 3 * oneLine);
    EXPECT_GE(shown.code.height(), shown.code.codeView()->height() + 20);
    EXPECT_EQ(shown.code.codeView()->toPlainText(), line);
}
