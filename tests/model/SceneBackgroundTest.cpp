#include "model/SceneBackground.h"

#include <gtest/gtest.h>
#include <unordered_set>

using namespace tolvo;
using coding::Decoder;
using coding::DecodingError;

namespace {

SceneBackground decodeBackground(const char* text)
{
    const coding::Json json = coding::parse(text);
    return Decoder(json).decode<SceneBackground>();
}

} // namespace

TEST(SceneBackground, DefaultIsPorcelainAndConversionFollowsThePresets)
{
    const SceneBackground& standard = SceneBackground::defaultValue();
    ASSERT_TRUE(standard.isColor());
    EXPECT_EQ(*standard.colorValue(), Color(244.0f / 255.0f, 242.0f / 255.0f, 238.0f / 255.0f));

    const SceneBackground pearl = converted(standard, BackgroundKind::gradient);
    ASSERT_TRUE(pearl.isGradient());
    EXPECT_EQ(*pearl.gradientValue(), (BackgroundGradient { { { colorFromHex(0xFFFFFF), 0 }, { colorFromHex(0xE9ECF1), 1 } }, 180 }));
    // Back to a colour takes the first stop, not the colour the scene had before.
    EXPECT_EQ(*converted(pearl, BackgroundKind::color).colorValue(), Color(1, 1, 1));
    EXPECT_EQ(*converted(SceneBackground::gradient({ {}, 90 }), BackgroundKind::color).colorValue(), Color(0, 0, 0));

    for (BackgroundKind kind : { BackgroundKind::image, BackgroundKind::pattern, BackgroundKind::transparent }) {
        EXPECT_EQ(converted(standard, kind), standard);
        EXPECT_EQ(converted(pearl, kind), pearl);
    }
    EXPECT_EQ(converted(pearl, BackgroundKind::gradient), pearl);
}

TEST(SceneBackground, GradientHelpers)
{
    const Color red(1, 0, 0), blue(0, 0, 1), green(0, 1, 0), white(1, 1, 1);
    struct Case {
        std::vector<Color> colors;
        std::vector<float> locations;
    };
    const Case cases[] = {
        { {}, {} },
        { { red }, { 0 } },
        { { red, blue }, { 0, 1 } },
        { { red, blue, green }, { 0, 0.5f } },
        { { red, blue, green, white }, { 0, 1.0f / 3.0f, 2.0f / 3.0f, 1 } },
    };
    for (const Case& c : cases) {
        const BackgroundGradient gradient = BackgroundGradient::evenlySpaced(c.colors, 42);
        EXPECT_EQ(gradient.angle, 42);
        ASSERT_EQ(gradient.stops.size(), c.colors.size());
        for (std::size_t i = 0; i < c.locations.size(); ++i)
            EXPECT_FLOAT_EQ(gradient.stops[i].location, c.locations[i]);
    }
    EXPECT_EQ((BackgroundGradient { { { red, 0.9f }, { blue, 0.1f } }, 0 }).averageColor(), Color(0.5f, 0, 0.5f));

    const auto down = BackgroundPresets::gradients()[0].gradient.linearGradient();
    EXPECT_NEAR(down.startX, 0.5, 1e-12);
    EXPECT_NEAR(down.startY, 0.0, 1e-12);
    EXPECT_NEAR(down.endY, 1.0, 1e-12);
    const auto right = BackgroundGradient { {}, 90 }.linearGradient();
    EXPECT_NEAR(right.startX, 0.0, 1e-12);
    EXPECT_NEAR(right.endX, 1.0, 1e-12);
}

TEST(SceneBackground, EqualityAndHashingAreNumeric)
{
    const Color red(1, 0, 0), blue(0, 0, 1);
    const BackgroundGradient forward { { { red, 0 }, { blue, 1 } }, 0 };
    const BackgroundGradient reversed { { { blue, 1 }, { red, 0 } }, 0 };
    const BackgroundGradient negativeZeroAngle { { { red, 0 }, { blue, 1 } }, -0.0f };
    EXPECT_NE(forward, reversed);
    EXPECT_EQ(forward, negativeZeroAngle);
    EXPECT_EQ(std::hash<BackgroundGradient>()(forward), std::hash<BackgroundGradient>()(negativeZeroAngle));

    const auto black = SceneBackground::color(Color(0, 0, 0));
    const auto negativeBlack = SceneBackground::color(Color(-0.0f, 0, 0));
    EXPECT_EQ(black, negativeBlack);
    EXPECT_EQ(std::hash<SceneBackground>()(black), std::hash<SceneBackground>()(negativeBlack));
    EXPECT_NE(SceneBackground::color(red), SceneBackground::gradient({ { { red, 0 } }, 180 }));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_NE(SceneBackground::color(Color(nan, 0, 0)), SceneBackground::color(Color(nan, 0, 0)));
}

TEST(SceneBackground, CodingRoundTripsAndRefusesAmbiguousObjects)
{
    const coding::Json written = coding::encode(SceneBackground::defaultValue());
    EXPECT_EQ(coding::serializeCompact(written), R"({"color":{"_0":[0.95686275,0.9490196,0.93333334]}})");
    EXPECT_EQ(decodeBackground(coding::serialize(written).c_str()), SceneBackground::defaultValue());

    const SceneBackground aurora = SceneBackground::gradient(BackgroundPresets::gradients()[8].gradient);
    EXPECT_EQ(decodeBackground(coding::serialize(coding::encode(aurora)).c_str()), aurora);

    EXPECT_EQ(decodeBackground(R"({"color": {"_0": [1, 0, 0]}, "note": true})"), SceneBackground::color(Color(1, 0, 0)));
    try {
        decodeBackground(R"({"color": {"_0": [1, 0, 0]}, "gradient": {"_0": {"stops": [], "angle": 0}}})");
        FAIL();
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.description(), "Invalid number of keys found, expected one.");
    }
    for (const char* bad : { R"({"gradient": {"_0": {"stops": []}}})", R"({"gradient": {"_0": {"stops": [{"color": [0,0,0]}], "angle": 1}}})",
             R"({"color": {"_0": [1, 0]}})", R"({"color": {"_0": "red"}})" })
        EXPECT_THROW(decodeBackground(bad), DecodingError) << bad;
}

TEST(BackgroundKind, RawValuesAndTitles)
{
    EXPECT_EQ(enumFromString<BackgroundKind>("gradient"), BackgroundKind::gradient);
    EXPECT_FALSE(enumFromString<BackgroundKind>("Color"));
    EXPECT_EQ(title(BackgroundKind::transparent), "None");
    EXPECT_EQ(BackgroundPresets::colors().size(), 10u);
    EXPECT_EQ(BackgroundPresets::colors()[9].name, "Ink");
    EXPECT_EQ(BackgroundPresets::gradients()[5].gradient.stops.size(), 3u);
}
