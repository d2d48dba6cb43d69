#include "ui/ColorConversions.h"
#include "ui/ColorSwatchPicker.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace tolvo;

TEST(ColorHexString, ClampsRoundsAndFormatsEachComponent)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        Color color;
        const char* hex;
    } cases[] = {
        { { 1.2f, -0.3f, 0.5f }, "#FF0080" },
        { { 0.2f, 1, 0 }, "#33FF00" },
        { { 1, 1, 1 }, "#FFFFFF" },
        { { 0, 0, 0 }, "#000000" },
        { { -0.0f, 0.5f / 255, 254.5f / 255 }, "#0001FF" },
        { { 1, 0.5f, 0 }, "#FF8000" },
        { { nan, inf, -inf }, "#00FF00" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(colorHexString(c.color), c.hex) << c.hex;
}

TEST(ColorConversions, RoundTripKeepsByteColoursAndDropsAlpha)
{
    for (int byte : { 0, 1, 51, 127, 128, 200, 254, 255 }) {
        const Color color = colorFromBytes(byte, 255 - byte, byte / 2);
        const QColor qt = colorFromComponents(color);
        EXPECT_EQ(qt.alphaF(), 1.0f);
        const auto back = componentsFromColor(qt);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, color) << byte;
    }
    const auto fromTranslucent = componentsFromColor(QColor(255, 0, 0, 10));
    ASSERT_TRUE(fromTranslucent);
    EXPECT_EQ(*fromTranslucent, Color(1, 0, 0));
    // Other colour models convert to sRGB; an invalid colour gives nothing.
    EXPECT_EQ(*componentsFromColor(QColor::fromHsvF(0, 1, 1)), Color(1, 0, 0));
    EXPECT_FALSE(componentsFromColor(QColor()));
}

TEST(ColorConversions, ComponentsOutsideTheUnitRangePassThrough)
{
    const QColor wide = colorFromComponents(Color(1.5f, -0.25f, 0.5f));
    const auto back = componentsFromColor(wide);
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->r, 1.5f, 1e-3);
    EXPECT_NEAR(back->g, -0.25f, 1e-3);
}

TEST(ColorConversions, PickedColourIsWrittenOnlyWhenItConverts)
{
    int writes = 0;
    EXPECT_FALSE(writePickedColor(QColor(), [&](Color) { ++writes; }));
    EXPECT_TRUE(writePickedColor(QColor(Qt::blue), [&](Color c) { ++writes; EXPECT_EQ(c, Color(0, 0, 1)); }));
    EXPECT_EQ(writes, 1);
}

TEST(ColorDisplayName, NamesTheFirstExactPresetOrGivesHex)
{
    const Color red(1, 0, 0);
    const Color almostRed(std::nextafter(1.0f, 0.0f), 0, 0);
    const std::vector<NamedColor> presets { { "Red", red }, { "Also Red", red } };
    EXPECT_EQ(colorDisplayName(presets, red), "Red");
    // One bit off in one component is another colour, even when its hex text is the same.
    EXPECT_EQ(colorDisplayName(presets, almostRed), "#FF0000");
    EXPECT_EQ(colorDisplayName({}, Color(0.2f, 0.2f, 0.2f)), "#333333");
}
