#include "model/TextContent.h"
#include "platform/text/FontManager.h"
#include "platform/text/TextLayoutEngine.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLine>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace tolvo;

namespace {

TextContent emojiText(const std::string& text, float fontSize, float width = 4000, float height = 2000)
{
    TextContent c = TextContent::defaultValue();
    c.text = text;
    c.fontSize = fontSize;
    c.width = width;
    c.height = height;
    c.alignment = TextAlignmentOption::leading;
    c.verticalAlignment = TextVerticalAlignment::top;
    c.balanceLines = false;
    return c;
}

struct Shaped {
    std::set<std::string> families;
    int pictures = 0; // glyphs that take room
    double width = 0; // of the first line
};

Shaped shapeOf(const TextContent& c)
{
    const AttributedString text = c.attributedString(1);
    TextLayoutEngine& engine = text.engine();
    engine.layout(c.width);
    Shaped shaped;
    for (const QGlyphRun& run : engine.glyphRuns()) {
        shaped.families.insert(run.rawFont().familyName().toStdString());
        for (const QPointF& advance : run.rawFont().advancesForGlyphIndexes(run.glyphIndexes()))
            shaped.pictures += advance.x() > 0;
    }
    shaped.width = engine.qtLine(0).naturalTextWidth() / TextLayoutEngine::unitsPerPoint;
    return shaped;
}

// The number of words (runs without spaces) on each line at the content's width.
std::vector<int> wordsPerLine(const TextContent& c)
{
    const AttributedString text = c.attributedString(1);
    TextLayoutEngine& engine = text.engine();
    std::vector<int> counts;
    for (const auto& line : engine.layout(c.width)) {
        const QString part = engine.text().mid(line.start, line.length);
        counts.push_back(static_cast<int>(part.split(QChar(' '), Qt::SkipEmptyParts).size()));
    }
    return counts;
}

const char* const sequences[] = { "👍🏽", "☝🏽", "🏳️‍🌈", "🧑🏽‍💻", "👨‍👩‍👧‍👦", "1️⃣", "#⃣", "🇩🇪", "❤️", "😀" };

class EmojiLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!FontManager::emojiFamily())
            GTEST_SKIP() << "no colour emoji font installed";
        emojiFamily = *FontManager::emojiFamily();
    }
    std::string emojiFamily;
};

} // namespace

TEST_F(EmojiLayout, EachSequenceIsOnePictureInTheColourFont)
{
    for (const float size : { 24.0f, 110.0f }) {
        const double oneEmoji = shapeOf(emojiText("😀", size)).width;
        EXPECT_GT(oneEmoji, size * 0.8);
        for (const char* sequence : sequences) {
            const Shaped shaped = shapeOf(emojiText(sequence, size));
            EXPECT_EQ(shaped.families, std::set<std::string> { emojiFamily }) << sequence;
            EXPECT_EQ(shaped.pictures, 1) << sequence;
            EXPECT_NEAR(shaped.width, oneEmoji, 0.01) << sequence << " at " << size;
        }
    }
}

TEST_F(EmojiLayout, TextWithoutEmojiKeepsItsFaces)
{
    for (const char* text : { "© ® ™ ↔ 1 # * 0", "☺ ✔ ❤ ☀", "Track every run: 5 km" }) {
        const Shaped shaped = shapeOf(emojiText(text, 60));
        EXPECT_EQ(shaped.families.count(emojiFamily), 0u) << text;
    }
    // Beside a picture, too.
    const Shaped mixed = shapeOf(emojiText("© 👍🏽 ↔ 1", 60));
    const Shaped plain = shapeOf(emojiText("© ↔ 1", 60));
    std::set<std::string> expected = plain.families;
    expected.insert(emojiFamily);
    EXPECT_EQ(mixed.families, expected);
}

TEST_F(EmojiLayout, LinesBreakWhereTheSamePicturesOfOneEmojiWouldBreakThem)
{
    // Each sequence takes the room of one emoji, so the line breaks where a line of plain emoji
    // in their places breaks, at every width.
    const std::string withSequences = "Team 👍🏽 🏳️‍🌈 🧑🏽‍💻 1️⃣ 🇩🇪 ❤️ done";
    const std::string withOneEmoji = "Team 😀 😀 😀 😀 😀 😀 done";
    for (const float size : { 40.0f, 110.0f }) {
        const double full = shapeOf(emojiText(withOneEmoji, size)).width;
        for (const double share : { 1.0, 0.8, 0.55, 0.35, 0.2 }) {
            const float width = static_cast<float>(full * share + 1);
            const TextContent sequencesContent = emojiText(withSequences, size, width);
            const TextContent reference = emojiText(withOneEmoji, size, width);
            EXPECT_EQ(wordsPerLine(sequencesContent), wordsPerLine(reference)) << size << " at " << width;
            EXPECT_EQ(sequencesContent.measure().textHeight, reference.measure().textHeight) << size << " at " << width;
        }
    }
}

TEST_F(EmojiLayout, AHighlightedEmojiKeepsItsPictureAndTheHighlightColour)
{
    TextContent c = emojiText("Go *fast 👍🏽* now", 60);
    c.highlightBold = true;
    c.highlightColor = colorFromHex(0x2255EE);
    const AttributedString text = c.attributedString(1);
    TextLayoutEngine& engine = text.engine();
    const int emoji = static_cast<int>(engine.text().indexOf(QString::fromUtf8("👍🏽")));
    ASSERT_GE(emoji, 0);
    int covered = 0;
    for (const auto& range : engine.formats()) {
        if (range.start > emoji || range.start + range.length <= emoji)
            continue;
        ++covered;
        EXPECT_EQ(range.format.font().families(), QStringList { QString::fromStdString(emojiFamily) });
        EXPECT_EQ(range.format.foreground().color(), QColor(0x22, 0x55, 0xEE));
        EXPECT_GE(range.start + range.length, emoji + 4); // the whole sequence
    }
    EXPECT_EQ(covered, 1);
    // The highlighted word before it keeps the highlight's face.
    const int word = static_cast<int>(engine.text().indexOf(QStringLiteral("fast")));
    for (const auto& range : engine.formats()) {
        if (range.start <= word && word < range.start + range.length) {
            EXPECT_NE(range.format.font().families(), QStringList { QString::fromStdString(emojiFamily) });
        }
    }
}

namespace {

struct Ink {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    int skin = 0; // pixels of the medium skin tone's warm brown
    int textColour = 0; // pixels in the text's own blue, as an outline glyph would draw them
    int magenta = 0; // pixels in pure magenta, a colour no emoji picture has
};

Ink inkOf(const TextBitmap& bitmap)
{
    Ink ink;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            const std::uint8_t* pixel = &bitmap.bytes[(static_cast<std::size_t>(y) * bitmap.width + x) * 4];
            const int a = pixel[3];
            if (a < 40)
                continue;
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y);
            ink.maxY = std::max(ink.maxY, y);
            const int b = pixel[0] * 255 / a, g = pixel[1] * 255 / a, r = pixel[2] * 255 / a;
            if (a > 200 && r > 120 && r > g + 20 && g > b + 10)
                ++ink.skin;
            if (b > r + 100 && b > g + 100)
                ++ink.textColour;
            if (r > g + 150 && b > g + 150)
                ++ink.magenta;
        }
    }
    return ink;
}

} // namespace

TEST_F(EmojiLayout, AThumbWithASkinToneDrawsAsOneColourPictureAtEveryScale)
{
    // A box one emoji wide: the thumb and its skin tone as two pieces would not fit one line.
    const float size = 100;
    const TextContent one = emojiText("😀", size);
    const double advance = shapeOf(one).width;
    const double lineHeight = one.measure().textHeight;
    TextContent thumb = emojiText("👍🏽", size, static_cast<float>(advance + 2), static_cast<float>(3 * lineHeight));
    thumb.color = colorFromHex(0x0000FF);
    EXPECT_EQ(thumb.measure().lineCount, 1);
    for (const double scale : { 0.25, 1.0, 2.0 }) {
        const std::optional<TextBitmap> bitmap = thumb.renderBitmap(std::nullopt, scale);
        ASSERT_TRUE(bitmap) << scale;
        const Ink ink = inkOf(*bitmap);
        ASSERT_GE(ink.maxX, 0) << scale;
        // One picture of one emoji's width, on the first line, in its own colours.
        EXPECT_LE(ink.maxX - ink.minX + 1, advance * scale + 2) << scale;
        EXPECT_GE(ink.maxX - ink.minX + 1, advance * scale * 0.8) << scale;
        EXPECT_LE(ink.maxY + 1, lineHeight * scale + 2) << scale;
        EXPECT_GT(ink.skin, (advance * scale) * (advance * scale) * 0.1) << scale;
        EXPECT_EQ(ink.textColour, 0) << scale;
    }
}

TEST_F(EmojiLayout, AnEmojiAfterALetterOfAComplexScriptIsAPictureToo)
{
    // Sizes no other test lays emoji out at, so that these are the first emoji of their size in
    // the process: Qt takes each emoji here to be in the script of the letters before it.
    for (const float size : { 93.5f, 41.25f }) {
        for (const char* text : { "द💻", "हर दौड़ 👍🏽", "ติดตาม 🏳️‍🌈", "ಪ್ರತಿ 🧑🏽‍💻 1️⃣" }) {
            const Shaped shaped = shapeOf(emojiText(text, size));
            EXPECT_EQ(shaped.families.count(emojiFamily), 1u) << text << " at " << size;
        }
        // Each sequence one picture, as wide as one emoji.
        const double withSequences = shapeOf(emojiText("हर 👍🏽🧑🏽‍💻🏳️‍🌈", size)).width;
        const double withOneEmoji = shapeOf(emojiText("हर 😀😀😀", size)).width;
        EXPECT_NEAR(withSequences, withOneEmoji, 0.01) << size;
    }
}

TEST_F(EmojiLayout, EachSequenceIsDrawnInTheRoomItIsMeasuredIn)
{
    // In a box one emoji wide, in magenta: each sequence is measured as one line and drawn as one
    // colour picture inside the width its line is laid out at, none of it in the text's colour.
    const float size = 80;
    const double advance = shapeOf(emojiText("😀", size)).width;
    for (const char* sequence : sequences) {
        TextContent c = emojiText(sequence, size, static_cast<float>(advance + 2));
        c.color = colorFromHex(0xFF00FF);
        const TextMeasurement m = c.measure();
        EXPECT_EQ(m.lineCount, 1) << sequence;
        const double measured = shapeOf(c).width;
        EXPECT_NEAR(measured, advance, 0.01) << sequence;
        const std::optional<TextBitmap> bitmap = c.renderBitmap(std::nullopt, 1);
        ASSERT_TRUE(bitmap) << sequence;
        const Ink ink = inkOf(*bitmap);
        ASSERT_GE(ink.maxX, 0) << sequence;
        EXPECT_LE(ink.maxX - ink.minX + 1, measured + 2) << sequence;
        EXPECT_GE(ink.maxX - ink.minX + 1, measured * 0.4) << sequence;
        EXPECT_LE(ink.maxY + 1, m.textHeight + 2) << sequence;
        EXPECT_EQ(ink.magenta, 0) << sequence;
    }
}
