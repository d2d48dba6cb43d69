#include "platform/text/Graphemes.h"
#include "platform/text/UTF8.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace tolvo;

namespace {

std::vector<std::string> graphemesOf(std::string_view text)
{
    const GraphemeText g = splitGraphemes(text);
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < g.count(); ++i)
        parts.emplace_back(g.at(i));
    return parts;
}

// Every boundary lies within the text, in order, and on the start of a code point.
void expectWellFormed(const GraphemeText& g, const std::string& label)
{
    ASSERT_FALSE(g.boundaries.empty()) << label;
    EXPECT_EQ(g.boundaries.front(), 0u) << label;
    EXPECT_EQ(g.boundaries.back(), g.text.size()) << label;
    for (std::size_t i = 1; i < g.boundaries.size(); ++i) {
        EXPECT_LT(g.boundaries[i - 1], g.boundaries[i]) << label;
        if (g.boundaries[i] < g.text.size()) {
            EXPECT_NE(static_cast<unsigned char>(g.text[g.boundaries[i]]) & 0xC0, 0x80) << label << " at " << i;
        }
    }
    EXPECT_EQ(validUTF8(g.text), g.text) << label;
}

const char* const graphemeBreakTestFile = "/usr/share/unicode/auxiliary/GraphemeBreakTest.txt";

} // namespace

// Unicode's own conformance cases: "÷" marks a boundary, "×" none, between hexadecimal code
// points. Lines with a lone surrogate have no UTF-8 form and are left out.
TEST(Graphemes, FollowUnicodesConformanceCases)
{
    std::ifstream file(graphemeBreakTestFile);
    ASSERT_TRUE(file) << graphemeBreakTestFile << " is missing (Debian package unicode-data)";
    std::size_t checked = 0;
    std::string line;
    while (std::getline(file, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream tokens(line);
        std::string text;
        std::vector<std::size_t> expected;
        bool surrogate = false;
        for (std::string token; tokens >> token;) {
            if (token == "\xC3\xB7") { // ÷
                expected.push_back(text.size());
            } else if (token != "\xC3\x97") { // ×
                const auto c = static_cast<char32_t>(std::stoul(token, nullptr, 16));
                surrogate = surrogate || (c >= 0xD800 && c <= 0xDFFF);
                appendUTF8(text, c);
            }
        }
        if (text.empty() || surrogate)
            continue;
        const GraphemeText g = splitGraphemes(text);
        EXPECT_EQ(g.text, text) << line;
        EXPECT_EQ(g.boundaries, expected) << line;
        ++checked;
    }
    EXPECT_GT(checked, 500u);
}

TEST(Graphemes, EmojiSequencesAndScriptsStayWhole)
{
    const std::string flagFR = "\U0001F1EB\U0001F1F7", flagDE = "\U0001F1E9\U0001F1EA";
    const std::string thumbsUpDark = "\U0001F44D\U0001F3FF";
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";
    const std::string da = "\u0926", laptop = "\U0001F4BB";
    const std::string visarga = "\u0915\u0903"; // a spacing mark stays with its base
    const std::string keycap = "1\uFE0F\u20E3";
    const std::string tag = "\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F";

    const struct {
        std::string text;
        std::vector<std::string> graphemes;
    } cases[] = {
        { "", {} },
        { "ab", { "a", "b" } },
        { "\r\n", { "\r\n" } },
        { flagFR + flagDE + "!", { flagFR, flagDE, "!" } },
        { thumbsUpDark + "x", { thumbsUpDark, "x" } },
        { family + family, { family, family } },
        { da + laptop + da + laptop + da + laptop, { da, laptop, da, laptop, da, laptop } },
        { visarga + visarga, { visarga, visarga } },
        { keycap + tag, { keycap, tag } },
        { "e\u0301\u0327", { "e\u0301\u0327" } },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(graphemesOf(c.text), c.graphemes) << c.text;
        expectWellFormed(splitGraphemes(c.text), c.text);
    }
}

TEST(Graphemes, MalformedUTF8IsReplacedAndCutOnCodePoints)
{
    const std::string replacement = "\uFFFD";
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        { "\xC2\xE0\x80\xA0", replacement + replacement + replacement + replacement },
        { "a\x80" "b", "a" + replacement + "b" },
        { "\xED\xA0\x80", replacement + replacement + replacement }, // an encoded surrogate
        { "\xC0\xAF", replacement + replacement },                   // overlong
        { "\xF4\x90\x80\x80", replacement + replacement + replacement + replacement }, // above U+10FFFF
        { "\xF0\x9F\x92", replacement + replacement + replacement }, // cut short
        { std::string("\xE0\xA4\xA6\xF0\x9F\x92\xBB\xFF", 8), "\u0926\U0001F4BB" + replacement },
        { std::string("x\0y", 3), std::string("x\0y", 3) },
    };
    for (const auto& c : cases) {
        const GraphemeText g = splitGraphemes(c.bytes);
        EXPECT_EQ(g.text, c.text);
        expectWellFormed(g, c.text);
    }
}

TEST(Graphemes, UTF16BoundariesNeverSplitASurrogatePair)
{
    EXPECT_EQ(graphemeBoundaries(u""), (std::vector<std::size_t> { 0 }));
    EXPECT_EQ(graphemeBoundaries(u"\u0926\U0001F4BB\u0926\U0001F4BB"), (std::vector<std::size_t> { 0, 1, 3, 4, 6 }));
    EXPECT_EQ(graphemeBoundaries(u"\U0001F1EB\U0001F1F7x"), (std::vector<std::size_t> { 0, 4, 5 }));
    EXPECT_EQ(graphemeBoundaries(u"\u0915\u0903"), (std::vector<std::size_t> { 0, 2 }));
}

TEST(Graphemes, UTF16LengthCountsSurrogatePairsTwice)
{
    EXPECT_EQ(utf16Length(""), 0u);
    EXPECT_EQ(utf16Length("a\u00e9\u0926"), 3u);
    EXPECT_EQ(utf16Length("\U0001F4BB"), 2u);
}
