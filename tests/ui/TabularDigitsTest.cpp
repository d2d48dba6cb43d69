/*
 * Checks that a text's measured width depends on how many digits it has and not on which ones, and
 * that eliding respects that same measure. The first test compares padded numbers and whole
 * phrases in several fonts; the second shortens one phrase to ever smaller widths, down to none.
 */
#include "ui/TabularDigits.h"
#include "ui/TextStyle.h"

#include <gtest/gtest.h>

using namespace tolvo;

namespace {

QString digitString(int value, int length)
{
    // Pads with zeros on the left, so 7 at length 3 gives "007"; a number longer than that is not
    // cut.
    return QString::number(value).rightJustified(length, QLatin1Char('0'));
}

} // namespace

TEST(TabularDigits, TextsThatDifferOnlyInTheirDigitsHaveOneWidth)
{
    const QFont fonts[] = { textStyleFont(TextStyle::caption), textStyleFont(TextStyle::title3, QFont::DemiBold),
                            textStyleFont(TextStyle::body) };
    struct Case {
        QString a;
        QString b;
    } cases[] = {
        { "8 of 12", "9 of 12" },
        { "Exporting 1 of 10", "Exporting 8 of 10" },
        { "0:07 elapsed", "1:48 elapsed" },
        { "About 11 seconds left", "About 45 seconds left" },
        { "-100", "-888" },
    };
    for (const QFont& font : fonts) {
        const TabularDigits digits(font);
        for (int length = 1; length <= 3; ++length) {
            // The all-zero text is the reference: at length 3 the limit becomes 1000, so "001" to
            // "999" are each compared with "000".
            const double first = digits.width(digitString(0, length));
            EXPECT_GT(first, 0);
            int limit = 1;
            for (int i = 0; i < length; ++i)
                limit *= 10;
            for (int value = 1; value < limit; ++value)
                ASSERT_DOUBLE_EQ(digits.width(digitString(value, length)), first) << digitString(value, length).toStdString();
        }
        for (const Case& c : cases)
            EXPECT_DOUBLE_EQ(digits.width(c.a), digits.width(c.b)) << c.a.toStdString();
        // A longer number is wider by whole digit cells.
        EXPECT_DOUBLE_EQ(digits.width("10 of 12") - digits.width("9 of 12"), digits.width("0"));
    }
}

TEST(TabularDigits, ElidingKeepsTheTextWithinTheWidth)
{
    const TabularDigits digits(textStyleFont(TextStyle::caption));
    const QString text = "Exporting 12 of 240";
    const double full = digits.width(text);
    EXPECT_EQ(digits.elided(text, full), text);
    // From just too narrow, through half, to room for one letter and the ellipsis.
    for (double width : { full - 1, full / 2, digits.width("E…") }) {
        const QString shortened = digits.elided(text, width);
        EXPECT_TRUE(shortened.endsWith(QStringLiteral("…"))) << shortened.toStdString();
        EXPECT_LE(digits.width(shortened), width);
        // Without its last character, the ellipsis, the result must be an unchanged beginning of
        // the text.
        EXPECT_TRUE(text.startsWith(shortened.chopped(1))) << shortened.toStdString();
    }
    // No width gives an empty text, not a lone ellipsis.
    EXPECT_EQ(digits.elided(text, 0), QString());
}
