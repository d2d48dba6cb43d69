#include "model/HighlightMarkup.h"

#include <gtest/gtest.h>

using namespace tolvo;

TEST(HighlightMarkup, RunsAreCountedInUTF16AfterWalkingGraphemes)
{
    struct Case {
        const char* text;
        const char* plain;
        std::vector<TextRange> runs;
    };
    const Case cases[] = {
        { "Buy *now*", "Buy now", { { 4, 3 } } },
        { "**", "", {} },
        { "a*b", "a*b", {} },
        { "*a*b*", "ab*", { { 0, 1 } } },
        { "x *y", "x *y", {} },
        { "*", "*", {} },
        { "*a**b*", "ab", { { 0, 1 }, { 1, 1 } } },
        { "*a***b*", "ab*", { { 0, 1 } } },
        { "*\u00e9*", "\u00e9", { { 0, 1 } } },
        { "*e\u0301*", "e\u0301", { { 0, 2 } } },
        { "\U0001F600*x*", "\U0001F600x", { { 2, 1 } } },
        { "a*\U0001F469\u200D\U0001F4BB*", "a\U0001F469\u200D\U0001F4BB", { { 1, 5 } } },
        // A marker carrying a combining mark is one character that is not a marker.
        { "*\u0301a*", "*\u0301a*", {} },
        { "Line one\n*two*", "Line one\ntwo", { { 9, 3 } } },
        { "\u0926\U0001F4BB*\u0926\U0001F4BB*\u0926\U0001F4BB", "\u0926\U0001F4BB\u0926\U0001F4BB\u0926\U0001F4BB", { { 3, 3 } } },
        { "*\u0915\u0903*", "\u0915\u0903", { { 0, 2 } } },
        // Malformed bytes read as U+FFFD, one code unit each.
        { "\xC2*\xE0\x80*", "\uFFFD\uFFFD\uFFFD", { { 1, 2 } } },
    };
    for (const Case& c : cases) {
        const HighlightMarkup markup = parseHighlightMarkup(c.text);
        EXPECT_EQ(markup.plainText, c.plain) << c.text;
        EXPECT_EQ(markup.runs, c.runs) << c.text;
    }
}
