#include "ui/PanelText.h"
#include "ui/ReadoutFormat.h"
#include "ui/SidebarEmptyCard.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace tolvo;

TEST(ReadoutFormat, RoundsToTheDigitsAndAppendsTheUnit)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    struct Case {
        double value;
        int digits;
        const char* unit;
        const QLocale& locale;
        const char* text;
    } cases[] = {
        { 12.4, 0, "", english, "12" },
        { 12.6, 0, "", english, "13" },
        { 12.4, 2, "%", english, "12.40%" },
        { 12.4, 2, "%", german, "12,40%" },
        { 1234.5, 1, " px", english, "1,234.5 px" },
        { -0.4, 0, "°", english, "0°" },
        { 400, 0, "°", english, "400°" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatReadout(c.value, c.digits, QString::fromUtf8(c.unit), c.locale), QString::fromUtf8(c.text)) << c.text;
}

TEST(ReadoutFormat, WidthSamplesCoverTheRangeWithItsWidestDigits)
{
    const QStringList samples = readoutWidthSamples(-180, 180, 0, "°", QLocale(QLocale::English));
    EXPECT_TRUE(samples.contains("-180°"));
    EXPECT_TRUE(samples.contains("888°"));
    EXPECT_TRUE(samples.contains("-888°"));
}

TEST(PanelText, EmphasisBecomesItalicsInEscapedRichText)
{
    EXPECT_EQ(emphasisRichText("Edit *Default* first"), "Edit <i>Default</i> first");
    EXPECT_EQ(emphasisRichText("<b>*a & b*</b>"), "&lt;b&gt;<i>a &amp; b</i>&lt;/b&gt;");
    // A lone or doubled star stays as it is.
    EXPECT_EQ(emphasisRichText("5 * 3"), "5 * 3");
    EXPECT_EQ(emphasisRichText("a ** b"), "a ** b");
}

TEST(PanelText, TitlesAndTooltipsShowTextAsItIs)
{
    EXPECT_EQ(mnemonicSafe("Tips & Tricks"), "Tips && Tricks");
    EXPECT_EQ(plainTooltip("<i>x</i> & y"), "<p style='white-space:pre'>&lt;i&gt;x&lt;/i&gt; &amp; y</p>");
    EXPECT_EQ(plainTooltip("Name\nSwitch"), "<p style='white-space:pre; margin-top:0; margin-bottom:0'>Name</p>"
                                            "<p style='white-space:pre; margin-top:0; margin-bottom:0'>Switch</p>");
    EXPECT_EQ(plainTooltip(""), "");
}

// A tooltip of a long name, with spaces or without, in Latin, Chinese or Arabic letters, shows
// every character once, as plain text, on lines no wider than the tooltips' width; a line breaks
// inside a word only where the word alone is wider, and never inside a character (a flag, a
// family joined by zero-width joiners, a letter and its mark).
TEST(PanelText, TooltipsWrapLongNamesAtABoundedWidth)
{
    const auto repeated = [](const QString& piece, int count) {
        QString text;
        for (int i = 0; i < count; ++i)
            text += piece;
        return text;
    };
    const QString words = repeated("Spring campaign final version ", 7).trimmed();
    const QString tags = QStringLiteral("<b>Bold</b> & ") + repeated("W", 200);
    const QStringList texts {
        repeated("W", 200),
        repeated(QString::fromUtf8("\u6625\u5B63\u6D3B\u52A8"), 50),
        repeated(QString::fromUtf8("\u0645\u0631\u062D\u0628\u0627"), 40),
        repeated(QString::fromUtf8("\u0643\u064E"), 100),
        repeated(QString::fromUtf8("\U0001F1E9\U0001F1EA\U0001F469\u200D\U0001F469\u200D\U0001F467"), 40),
        words,
        tags,
    };
    const QFont font = QToolTip::font();
    const QFontMetricsF metrics(font);
    // A line cut inside a joined Arabic word ends in a letter's final form, a little wider than the
    // form it had inside the word.
    const qreal most = tooltipTextWidth + metrics.averageCharWidth();
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const QString tooltip = plainTooltip(text);
        QTextDocument document;
        document.setDefaultFont(font);
        document.setHtml(tooltip);
        EXPECT_LE(document.idealWidth(), most + 2 * document.documentMargin());
        const QStringList lines = document.toPlainText().split(QRegularExpression(QStringLiteral("[\\n\\x{2028}]")));
        EXPECT_GT(lines.size(), 1);
        QString joined;
        for (const QString& line : lines) {
            EXPECT_LE(metrics.horizontalAdvance(line), most) << line.toStdString();
            if (!joined.isEmpty() && text.at(joined.size()) == u' ')
                joined += u' ';
            // Each line starts a character: no mark, joiner or second half of a flag begins one.
            const qsizetype at = joined.size();
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
            graphemes.setPosition(at);
            EXPECT_TRUE(graphemes.isAtBoundary()) << at;
            joined += line;
        }
        EXPECT_EQ(joined, text);
    }
    // A line of words breaks between them.
    for (const QString& line : QTextDocumentFragment::fromHtml(plainTooltip(words)).toPlainText().split(QRegularExpression(QStringLiteral("[\\n\\x{2028}]"))))
        EXPECT_TRUE(line.endsWith("campaign") || line.endsWith("final") || line.endsWith("version") || line.endsWith("Spring")) << line.toStdString();
}

TEST(ModesIllustration, SampleCodesLeaveOutTheDefaultModeAndStopAtThree)
{
    EXPECT_EQ(modesIllustrationSamples("EN"), QStringList({ "DE", "FR", "JA" }));
    EXPECT_EQ(modesIllustrationSamples("fr"), QStringList({ "DE", "JA", "ES" }));
    EXPECT_EQ(modesIllustrationSamples("Default"), QStringList({ "DE", "FR", "JA" }));
    EXPECT_EQ(modesIllustrationSamples("ja"), QStringList({ "DE", "FR", "ES" }));
}
