#include "model/SceneSize.h"

#include <gtest/gtest.h>

using namespace tolvo;

TEST(SceneSize, OrientingTurnsAndClampsOnlyWhenNeeded)
{
    struct Case {
        SceneSize size;
        SceneOrientation orientation;
        SceneSize expected;
    };
    const Case cases[] = {
        { { 1320, 2868 }, SceneOrientation::landscape, { 2868, 1320 } },
        { { 1320, 2868 }, SceneOrientation::portrait, { 1320, 2868 } },
        { { 1080, 1080 }, SceneOrientation::landscape, { 1080, 1080 } },
        { { 1080, 1080 }, SceneOrientation::portrait, { 1080, 1080 } },
        { { 40, 9000 }, SceneOrientation::landscape, { 8192, 64 } },
        { { 9000, 40 }, SceneOrientation::landscape, { 9000, 40 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.size.oriented(c.orientation), c.expected) << c.size.width << "x" << c.size.height;
}

TEST(SceneSizePreset, MatchingFindsTheFirstPresetInEitherOrientation)
{
    ASSERT_EQ(SceneSizePreset::all().size(), 23u);
    EXPECT_EQ(SceneSizePreset::all().front().id(), "appStore.iPhone 6.9\u2033.1320x2868");
    EXPECT_EQ(SceneSizePreset::all().back().id(), "ratio.4:5.1600x2000");

    struct Case {
        SceneSize size;
        const char* name;
    };
    const Case cases[] = {
        { { 2868, 1320 }, "iPhone 6.9\u2033" },
        { { 1920, 1080 }, "Story / Reels / TikTok" },
        { { 1080, 1920 }, "Story / Reels / TikTok" },
        { { 1536, 2048 }, "4:3" },
        { { 1000, 1000 }, nullptr },
    };
    for (const Case& c : cases) {
        const auto preset = SceneSizePreset::matching(c.size);
        if (!c.name) {
            EXPECT_FALSE(preset);
            continue;
        }
        ASSERT_TRUE(preset) << c.name;
        EXPECT_EQ(preset->name, c.name);
    }
    EXPECT_EQ(SceneSizePreset::matching({ 2868, 1320 })->size, (SceneSize { 1320, 2868 }));
}

TEST(SceneSize, DecodingNeedsBothIntegersAndTakesThemAsTheyAre)
{
    auto decode = [](const char* text) {
        const coding::Json json = coding::parse(text);
        return coding::Decoder(json).decode<SceneSize>();
    };
    EXPECT_EQ(decode(R"({"width": 1080, "height": 1920})"), (SceneSize { 1080, 1920 }));
    EXPECT_EQ(decode(R"({"width": 10, "height": 99999})"), (SceneSize { 10, 99999 }));
    for (const char* bad : { R"({"width": 1080})", R"({"width": 1080, "height": "1920"})", R"({"width": 1080.5, "height": 1920})" })
        EXPECT_THROW(decode(bad), coding::DecodingError) << bad;
    EXPECT_EQ(coding::serializeCompact(coding::encode(SceneSize { 1290, 2796 })), R"({"height":2796,"width":1290})");
}
