#include "model/TextContent.h"
#include "model/TextSwatches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tolvo;
using coding::Decoder;
using coding::DecodingError;
using coding::Json;

namespace {

TextContent decodeContent(const Json& json) { return Decoder(json).decode<TextContent>(); }

} // namespace

TEST(TextContent, DefaultStyle)
{
    const TextContent c = TextContent::defaultValue();
    EXPECT_EQ(c.text, "Your headline here");
    EXPECT_EQ(c.fontSize, 110);
    EXPECT_EQ(c.weight, TextWeight::bold);
    EXPECT_FALSE(c.fontFamily);
    EXPECT_FALSE(c.fontFace);
    EXPECT_EQ(c.color, Color(17.0f / 255, 18.0f / 255, 21.0f / 255));
    EXPECT_EQ(c.alignment, TextAlignmentOption::center);
    EXPECT_EQ(c.verticalAlignment, TextVerticalAlignment::middle);
    EXPECT_EQ(c.width, 1100);
    EXPECT_EQ(c.height, 280);
    EXPECT_EQ(c.lineHeight, 1);
    EXPECT_EQ(c.letterSpacing, 0);
    EXPECT_EQ(c.highlightColor, Color(1, 90.0f / 255, 54.0f / 255));
    EXPECT_FALSE(c.highlightBold);
    EXPECT_TRUE(c.balanceLines);
    EXPECT_FALSE(c.maxLines);
}

TEST(TextContent, EqualityAndHashingFollowFloatEquality)
{
    const std::hash<TextContent> hash;
    TextContent a = TextContent::defaultValue();
    TextContent b = a;
    b.letterSpacing = -0.0f;
    EXPECT_EQ(a, b);
    EXPECT_EQ(hash(a), hash(b));
    b.color.g = -0.0f;
    a.color.g = 0.0f;
    EXPECT_EQ(a, b);
    EXPECT_EQ(hash(a), hash(b));

    TextContent nan = a;
    nan.lineHeight = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(nan == nan);

    // Every field takes part, and an absent optional differs from a present empty one.
    TextContent family = a;
    family.fontFamily = "";
    EXPECT_NE(family, a);
    TextContent limit = a;
    limit.maxLines = 0;
    EXPECT_NE(limit, a);
    TextContent bold = a;
    bold.highlightBold = true;
    EXPECT_NE(bold, a);
    EXPECT_NE(hash(bold), hash(a));
}

TEST(TextContent, EnumerationsByRawValue)
{
    EXPECT_EQ(enumFromString<TextWeight>("semibold"), TextWeight::semibold);
    EXPECT_EQ(enumFromString<TextWeight>("semiBold"), std::nullopt);
    EXPECT_EQ(enumFromString<TextWeight>("Bold"), std::nullopt);
    EXPECT_EQ(enumFromString<TextAlignmentOption>("trailing"), TextAlignmentOption::trailing);
    EXPECT_EQ(enumFromString<TextAlignmentOption>("right"), std::nullopt);
    EXPECT_EQ(enumFromString<TextVerticalAlignment>("bottom"), TextVerticalAlignment::bottom);

    std::vector<std::string> titles;
    for (TextWeight weight : allCases<TextWeight>()) {
        EXPECT_EQ(enumFromString<TextWeight>(toString(weight)), weight);
        titles.push_back(title(weight));
    }
    EXPECT_EQ(titles, (std::vector<std::string> { "Regular", "Medium", "Semibold", "Bold", "Heavy", "Black" }));
    titles.clear();
    for (TextAlignmentOption alignment : allCases<TextAlignmentOption>())
        titles.push_back(title(alignment));
    EXPECT_EQ(titles, (std::vector<std::string> { "Left", "Center", "Right" }));
    titles.clear();
    for (TextVerticalAlignment alignment : allCases<TextVerticalAlignment>())
        titles.push_back(title(alignment));
    EXPECT_EQ(titles, (std::vector<std::string> { "Top", "Middle", "Bottom" }));
}

TEST(TextContent, SwatchesInOrderWithTheDefaultsAtTheirEnds)
{
    std::vector<std::string> neutral, accent;
    for (const auto& swatch : textNeutralColors())
        neutral.push_back(swatch.name);
    for (const auto& swatch : textAccentColors())
        accent.push_back(swatch.name);
    EXPECT_EQ(neutral, (std::vector<std::string> { "Snow", "Porcelain", "Mist", "Stone", "Slate", "Plum", "Forest", "Navy", "Graphite", "Ink" }));
    EXPECT_EQ(accent, (std::vector<std::string> { "Coral", "Tangerine", "Sunflower", "Lime", "Emerald", "Teal", "Sky", "Indigo", "Violet", "Pink" }));
    EXPECT_EQ(textNeutralColors()[3].color, Color(140.0f / 255, 145.0f / 255, 154.0f / 255));
    EXPECT_EQ(textNeutralColors().back().color, TextContent::defaultValue().color);
    EXPECT_EQ(textAccentColors().front().color, TextContent::defaultValue().highlightColor);
    EXPECT_EQ(&textAccentColors(), &textAccentColors());
}

TEST(TextContent, DecodingFallbacksAreNotTheDefaults)
{
    const TextContent c = decodeContent(Json { { "text", "Hi" }, { "fontSize", 64 } });
    TextContent expected = TextContent::defaultValue();
    expected.text = "Hi";
    expected.fontSize = 64;
    expected.height = 0;
    expected.balanceLines = false;
    EXPECT_EQ(c, expected);

    const TextContent nulls = decodeContent(Json { { "text", "Hi" }, { "fontSize", 64 }, { "fontFamily", nullptr },
                                                   { "maxLines", nullptr }, { "weight", nullptr }, { "color", nullptr } });
    EXPECT_EQ(nulls, expected);
}

TEST(TextContent, DecodingFailures)
{
    const Json valid { { "text", "Hi" }, { "fontSize", 64 } };
    struct Case {
        const char* key;
        Json value; // null removes the key
        const char* path;
    };
    const Case cases[] = {
        { "fontSize", nullptr, "fontSize" },
        { "text", nullptr, "text" },
        { "weight", "Bold", "weight" },
        { "alignment", "left", "alignment" },
        { "verticalAlignment", 1, "verticalAlignment" },
        { "color", Json::array({ 1, 0 }), "color" },
        { "highlightColor", Json::array({ 1, 0, 0, 1 }), "highlightColor" },
        { "width", "wide", "width" },
        { "balanceLines", 1, "balanceLines" },
        { "maxLines", 2.5, "maxLines" },
        { "maxLines", true, "maxLines" },
        { "fontFamily", 3, "fontFamily" },
    };
    for (const Case& c : cases) {
        Json json = valid;
        if (c.value.is_null())
            json.erase(c.key);
        else
            json[c.key] = c.value;
        try {
            decodeContent(json);
            ADD_FAILURE() << c.key << " " << c.value.dump() << " decoded";
        } catch (const DecodingError& error) {
            EXPECT_NE(error.path().find(c.path), std::string::npos) << error.path();
        }
    }
}

TEST(TextContent, EncodingWritesOptionalKeysOnlyWhenPresentAndRoundTrips)
{
    const Json standard = coding::encode(TextContent::defaultValue());
    EXPECT_EQ(standard.size(), 13u);
    for (const char* key : { "fontFamily", "fontFace", "maxLines" })
        EXPECT_FALSE(standard.contains(key)) << key;
    EXPECT_EQ(standard["weight"], "bold");
    EXPECT_EQ(standard["verticalAlignment"], "middle");
    EXPECT_EQ(standard["color"].size(), 3u);

    TextContent styled = TextContent::defaultValue();
    styled.text = "Buy *now*\nToday";
    styled.fontFamily = "Inter";
    styled.fontFace = "Inter-Black";
    styled.maxLines = 0;
    styled.weight = TextWeight::heavy;
    styled.alignment = TextAlignmentOption::trailing;
    styled.letterSpacing = -2.5f;
    styled.lineHeight = 0.9f;
    styled.highlightColor = colorFromHex(0x16B07A);
    styled.highlightBold = true;
    styled.balanceLines = false;
    const Json json = coding::encode(styled);
    EXPECT_EQ(json.size(), 16u);
    EXPECT_EQ(json["maxLines"], 0);
    EXPECT_EQ(coding::serializeCompact(json["lineHeight"]), "0.9");
    EXPECT_EQ(decodeContent(coding::parse(coding::serialize(json))), styled);
    EXPECT_EQ(decodeContent(coding::parse(coding::serialize(standard))), TextContent::defaultValue());
}
