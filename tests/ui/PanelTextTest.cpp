#include "ui/PanelText.h"
#include "ui/ReadoutFormat.h"
#include "ui/SidebarEmptyCard.h"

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
    EXPECT_EQ(plainTooltip(""), "");
}

TEST(ModesIllustration, SampleCodesLeaveOutTheDefaultModeAndStopAtThree)
{
    EXPECT_EQ(modesIllustrationSamples("EN"), QStringList({ "DE", "FR", "JA" }));
    EXPECT_EQ(modesIllustrationSamples("fr"), QStringList({ "DE", "JA", "ES" }));
    EXPECT_EQ(modesIllustrationSamples("Default"), QStringList({ "DE", "FR", "JA" }));
    EXPECT_EQ(modesIllustrationSamples("ja"), QStringList({ "DE", "FR", "ES" }));
}
