#include "model/StringFunctions.h"

#include <gtest/gtest.h>

using namespace tolvo;

TEST(StringFunctions, TrimmingStopsAtMalformedBytesAndNeverCrossesItself)
{
    const struct {
        std::string text;
        std::string whitespace;   // trimmingWhitespace
        std::string andNewlines;  // trimmingWhitespaceAndNewlines
    } cases[] = {
        { "  a b \t", "a b", "a b" },
        { "\n a \n", "\n a \n", "a" },
        { "\u00A0\u3000x\u2009", "x", "x" },
        { "", "", "" },
        { " \t ", "", "" },
        { "\u2028", "\u2028", "" },
        // Stray continuation bytes (A0 is no NBSP on its own) and broken sequences are kept.
        { "\xC2\xE0\x80\xA0", "\xC2\xE0\x80\xA0", "\xC2\xE0\x80\xA0" },
        { " \xA0 ", "\xA0", "\xA0" },
        { "\xE2\x80 ", "\xE2\x80", "\xE2\x80" },
        { " \x80\xC2\xA0", "\x80", "\x80" },
        { "\xC0\xA0x", "\xC0\xA0x", "\xC0\xA0x" }, // an overlong space is no space
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trimmingWhitespace(c.text), c.whitespace) << c.text;
        EXPECT_EQ(trimmingWhitespaceAndNewlines(c.text), c.andNewlines) << c.text;
    }
    EXPECT_TRUE(isBlank(" \n\u2029\t"));
    EXPECT_FALSE(isBlank("\xA0"));
}

TEST(StringFunctions, FirstLineAndGraphemePrefix)
{
    EXPECT_EQ(firstLine("one\ntwo"), "one");
    EXPECT_EQ(firstLine("one\u2028two"), "one");
    EXPECT_EQ(firstLine("a\xC2\x85" "b"), "a");
    EXPECT_EQ(firstLine("a\x85" "b"), "a\x85" "b"); // a stray byte 85 is no NEL

    bool truncated = true;
    EXPECT_EQ(graphemePrefix("abc", 3, &truncated), "abc");
    EXPECT_FALSE(truncated);
    EXPECT_EQ(graphemePrefix("\u0926\U0001F4BB\u0926\U0001F4BB", 3, &truncated), "\u0926\U0001F4BB\u0926");
    EXPECT_TRUE(truncated);
    EXPECT_EQ(graphemePrefix("\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA", 1), "\U0001F1EB\U0001F1F7");
    EXPECT_EQ(graphemePrefix("ab", 0, &truncated), "");
    EXPECT_TRUE(truncated);
}
