#include "ui/OneLineLabel.h"
#include "ui/TextStyle.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

using namespace tolvo;

TEST(OneLineLabel, APartIsShortenedFirstSoTheRestStaysWhole)
{
    const QFontMetrics metrics(textStyleFont(TextStyle::caption));
    const QString text = QStringLiteral("Reisen gemeinsam planen · scene row");
    const TextPart name { 0, QStringLiteral("Reisen gemeinsam planen").size() };
    const int whole = metrics.horizontalAdvance(text);
    const int rest = metrics.horizontalAdvance(QStringLiteral(" · scene row"));
    EXPECT_EQ(elidedText(metrics, text, whole, Qt::ElideRight, name), text);
    const QString shortened = elidedText(metrics, text, whole - 20, Qt::ElideRight, name);
    EXPECT_TRUE(shortened.startsWith("Reisen"));
    EXPECT_TRUE(shortened.endsWith("… · scene row"));
    EXPECT_LE(metrics.horizontalAdvance(shortened), whole - 20);
    // Without room for anything of the part, or without the part, the text is cut as usual.
    const auto cut = [&](Qt::TextElideMode mode, int width) { return closedUpEllipsis(text, metrics.elidedText(text, mode, width)); };
    EXPECT_EQ(elidedText(metrics, text, rest, Qt::ElideRight, name), cut(Qt::ElideRight, rest));
    EXPECT_EQ(elidedText(metrics, text, whole - 20, Qt::ElideRight, TextPart { 30, 10 }), cut(Qt::ElideRight, whole - 20));
    EXPECT_EQ(elidedText(metrics, text, whole - 20, Qt::ElideMiddle), cut(Qt::ElideMiddle, whole - 20));
}

TEST(OneLineLabel, TheShortenedPartKeepsAsMuchOfItselfAsFitsBesideTheRest)
{
    const QFontMetrics metrics(textStyleFont(TextStyle::caption));
    const QString text = QStringLiteral("Share with friends · scene row");
    const TextPart name { 0, QStringLiteral("Share with friends").size() };
    const auto advance = [&](const char* shown) { return metrics.horizontalAdvance(QString::fromUtf8(shown)); };
    const struct {
        const char* name;
        int width;
        QString shown;
    } cases[] = {
        { "fits whole", metrics.horizontalAdvance(text), text },
        { "fits partly", advance("Share with f… · scene row"), "Share with f… · scene row" },
        { "one letter short of the part", advance("Share with f… · scene row") - 1, "Share with… · scene row" },
        { "cut at a space", advance("Share w… · scene row") - 1, "Share… · scene row" },
        { "one letter of the part", advance("S… · scene row"), "S… · scene row" },
        { "narrow: the whole line is cut", advance("S… · scene row") - 1,
            closedUpEllipsis(text, metrics.elidedText(text, Qt::ElideRight, advance("S… · scene row") - 1)) },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(elidedText(metrics, text, c.width, Qt::ElideRight, name), c.shown) << c.name;
        EXPECT_LE(metrics.horizontalAdvance(elidedText(metrics, text, c.width, Qt::ElideRight, name)), c.width) << c.name;
    }
}

TEST(OneLineLabel, ThePartIsCutWhereItStandsEvenWhenItsWordsStandEarlierToo)
{
    const QFontMetrics metrics(textStyleFont(TextStyle::caption));
    const TextWithPart back = localizedWithPart("Back to %@", "Back");
    ASSERT_EQ(back.text, QStringLiteral("Back to Back"));
    EXPECT_EQ(back.part, (TextPart { 8, 4 }));
    const int width = metrics.horizontalAdvance(QStringLiteral("Back to Ba…"));
    EXPECT_EQ(elidedText(metrics, back.text, width, Qt::ElideRight, back.part), QStringLiteral("Back to Ba…"));
}

// However a text is cut, at its end or in its middle, with a part or without, no space stands
// before the "…"; an ellipsis of the text's own keeps its space.
TEST(OneLineLabel, NoSpaceIsLeftBeforeTheEllipsis)
{
    const QFontMetrics metrics(textStyleFont(TextStyle::body));
    const QString text = QStringLiteral("Row 1 · German Austria spring campaign final version");
    const TextPart name { 8, text.size() - 8 };
    int cuts = 0;
    for (int width = metrics.horizontalAdvance(QStringLiteral("R…")); width < metrics.horizontalAdvance(text); ++width) {
        for (const Qt::TextElideMode mode : { Qt::ElideRight, Qt::ElideMiddle }) {
            for (const TextPart part : { TextPart {}, name }) {
                const QString shown = elidedText(metrics, text, width, mode, part);
                const qsizetype at = shown.indexOf(QChar(0x2026));
                ASSERT_GE(at, 0) << width << " " << shown.toStdString();
                if (at == 0)
                    continue;
                ASSERT_FALSE(shown.at(at - 1).isSpace()) << width << " " << shown.toStdString();
                ASSERT_LE(metrics.horizontalAdvance(shown), width) << shown.toStdString();
                ++cuts;
            }
        }
    }
    EXPECT_GT(cuts, 0);
    EXPECT_EQ(closedUpEllipsis(QStringLiteral("Wait … and see"), QStringLiteral("Wait … and…")), QStringLiteral("Wait … and…"));
    EXPECT_EQ(closedUpEllipsis(QStringLiteral("Wait and see"), QStringLiteral("Wait …")), QStringLiteral("Wait…"));
    EXPECT_EQ(closedUpEllipsis(QStringLiteral("Wait and see"), QStringLiteral("Wait … see")), QStringLiteral("Wait… see"));
}
