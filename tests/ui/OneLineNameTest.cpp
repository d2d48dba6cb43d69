#include "ui/OneLineName.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace tolvo;

TEST(OneLineName, LineBreaksAndTabsBecomeSpacesAndOtherControlCharactersGo)
{
    const struct {
        const char* name;
        QString text;
        int caret;
        QString shown;
        int shownCaret;
    } cases[] = {
        { "plain", QStringLiteral("Hero"), 2, QStringLiteral("Hero"), 2 },
        { "tab", QStringLiteral("Spring\tSale"), 11, QStringLiteral("Spring Sale"), 11 },
        { "line breaks of every kind", QStringLiteral("a\nb\rc\r\nd\u2028e\u2029f\x0B" "g\x0Ch\u0085i"), 0,
            QStringLiteral("a b c d e f g h i"), 0 },
        { "CR LF is one space, the caret after it", QStringLiteral("One\r\nTwo"), 5, QStringLiteral("One Two"), 4 },
        { "bell and start of heading dropped", QStringLiteral("Sa\x01le\x07!"), 7, QStringLiteral("Sale!"), 5 },
        { "caret before what goes stays", QStringLiteral("ab\x01\x02" "cd"), 1, QStringLiteral("abcd"), 1 },
        { "delete and C1 controls", QStringLiteral("x\x7F\u0090y"), 3, QStringLiteral("xy"), 1 },
        { "joiners and emoji stay", QStringLiteral("👩\u200D💻 Team"), 0, QStringLiteral("👩\u200D💻 Team"), 0 },
        { "only controls", QStringLiteral("\x01\x02"), 2, QString(), 0 },
    };
    for (const auto& c : cases) {
        const OneLineNameText shown = oneLineName(c.text, c.caret);
        EXPECT_EQ(shown.text, c.shown) << c.name;
        EXPECT_EQ(shown.caret, c.shownCaret) << c.name;
    }
}

TEST(OneLineName, APastedNameLandsOnOneLineWithTheCaretAfterItWhileShownTextStaysAsItIs)
{
    QLineEdit field;
    keepNameOnOneLine(&field);
    field.setText(QStringLiteral("Set\tby the program"));
    EXPECT_EQ(field.text(), QStringLiteral("Set\tby the program"));

    field.show();
    field.activateWindow();
    field.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&field));
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText(QStringLiteral("Spring\tSale\r\nNow\x01\x07!"));
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClicks(&field, QStringLiteral("X"));
    EXPECT_EQ(field.text(), QStringLiteral("Spring Sale Now!X"));
}
