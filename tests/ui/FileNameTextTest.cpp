#include "ui/FileNameText.h"

#include <gtest/gtest.h>

using namespace tolvo;

TEST(FileNameText, LongNamesKeepTheirStartAndExtensionAroundAnEllipsis)
{
    struct Case {
        const char* name;
        std::size_t maximum;
        const char* shown;
    } cases[] = {
        { "shot.png", 32, "shot.png" },
        { "abcdefghij.png", 14, "abcdefghij.png" },
        { "abcdefghijk.png", 14, "abcdefg…jk.png" },
        { "IMG_20240312_163512_screenshot_of_the_welcome_page_final.png", 32, "IMG_20240312_163…_page_final.png" },
        // Characters made of several code points are never split.
        { "e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301.png", 8, "e\u0301e\u0301e\u0301e\u0301…png" },
        { "👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧👩‍👩‍👧", 4, "👩‍👩‍👧👩‍👩‍👧…👩‍👩‍👧" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(middleCutFileName(c.name, c.maximum), c.shown) << c.name;
}

TEST(FileNameText, AMessageShowsEveryMentionOfTheNameCut)
{
    const std::string name(300, 'x');
    const std::string cut = middleCutFileName(name);
    EXPECT_EQ(cut, std::string(16, 'x') + "…" + std::string(15, 'x'));
    EXPECT_EQ(withMiddleCutFileName("“" + name + ".png” isn’t an image; " + name, name), "“" + cut + ".png” isn’t an image; " + cut);
    EXPECT_EQ(withMiddleCutFileName("“a.png” isn’t an image.", "a.png"), "“a.png” isn’t an image.");
    EXPECT_EQ(withMiddleCutFileName("nothing named here", name), "nothing named here");
}
