#include "model/TextContent.h"
#include "model/TextLayout.h"
#include "model/TextMeasurementCache.h"
#include "platform/text/FontManager.h"

#include <QFontDatabase>
#include <QString>
#include <QTextBoundaryFinder>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace tolvo;

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

TextContent content(const char* text, float width = 1100, float height = 1000)
{
    TextContent c = TextContent::defaultValue();
    c.text = text;
    c.width = width;
    c.height = height;
    c.balanceLines = false;
    return c;
}

std::size_t lineCountAt(const TextContent& c, double width) { return lineFragments(c.attributedString(1), width).size(); }

bool interInstalled() { return !FontManager::members("Inter").empty(); }

// The lines of `text` wrapped at `width`, each without the spaces it ends in.
std::vector<std::string> linesAt(const AttributedString& text, double width)
{
    const QString plain = QString::fromStdString(text.string());
    const std::vector<std::size_t> starts = text.lineStarts(width);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const qsizetype end = i + 1 < starts.size() ? qsizetype(starts[i + 1]) : plain.size();
        QString line = plain.mid(qsizetype(starts[i]), end - qsizetype(starts[i]));
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        lines.push_back(line.toStdString());
    }
    return lines;
}

// The starts of the lines at `width` that fall where the text offers no line break: inside a word
// or a grapheme cluster.
std::vector<std::size_t> breaksInsideWordsAt(const AttributedString& text, double width)
{
    const QString plain = QString::fromStdString(text.string());
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, plain);
    std::vector<std::size_t> inside;
    for (const std::size_t start : text.lineStarts(width)) {
        breaks.setPosition(qsizetype(start));
        if (start > 0 && !breaks.isAtBoundary())
            inside.push_back(start);
    }
    return inside;
}

TextContent headlineIn(const char* text, float size, TextWeight weight, float width)
{
    TextContent c = content(text, width);
    c.fontSize = size;
    c.weight = weight;
    c.balanceLines = true;
    return c;
}

const char* const threeLines = "One\nTwo\nThree";
const char* const headline = "Make screenshots that sell your app";

} // namespace

TEST(TextLayout, FragmentsSpanTheWidthAndStackWithoutGaps)
{
    const TextContent c = content(threeLines);
    const auto fragments = lineFragments(c.attributedString(1), 700);
    ASSERT_EQ(fragments.size(), 3u);
    double y = 0;
    for (const Rect& fragment : fragments) {
        EXPECT_EQ(fragment.minX(), 0);
        EXPECT_EQ(fragment.width(), 700);
        EXPECT_DOUBLE_EQ(fragment.minY(), y);
        // One point is one scene pixel: a line is at least as tall as the font size.
        EXPECT_GE(fragment.height(), c.fontSize);
        y = fragment.maxY();
    }
    EXPECT_DOUBLE_EQ(c.measure().textHeight, std::ceil(y));
}

TEST(TextLayout, LineBreaksAndLineHeight)
{
    const TextContent single = content("Alpha");
    const double oneLine = single.measure().textHeight;
    for (const char* text : { "Alpha\nBeta", "Alpha\r\nBeta", "Alpha\rBeta", "Alpha\u2029Beta", "Alpha\u2028Beta", "Alpha\n" }) {
        const TextMeasurement m = content(text).measure();
        EXPECT_EQ(m.lineCount, 2) << text;
        EXPECT_NEAR(m.textHeight, 2 * oneLine, 1) << text;
    }

    // A word longer than the line breaks inside; every line holds something.
    const TextContent word = content("Supercalifragilisticexpialidocious", 300);
    EXPECT_GT(word.measure().lineCount, 2);

    TextContent doubled = content(threeLines);
    doubled.lineHeight = 1.5f;
    const auto base = lineFragments(content(threeLines).attributedString(1), 1100);
    const auto tall = lineFragments(doubled.attributedString(1), 1100);
    ASSERT_EQ(tall.size(), base.size());
    for (std::size_t i = 0; i < base.size(); ++i)
        EXPECT_NEAR(tall[i].height(), 1.5 * base[i].height(), 1e-9);
    for (float unusable : { 0.0f, -1.0f }) {
        doubled.lineHeight = unusable;
        EXPECT_EQ(doubled.measure().textHeight, content(threeLines).measure().textHeight) << unusable;
    }

    // Lines scale with the font size, fractional sizes included (one point is one pixel).
    const double lineAt110 = lineFragments(single.attributedString(1), 1100)[0].height();
    for (float size : { 55.0f, 55.25f, 37.75f }) {
        TextContent smaller = content("Alpha");
        smaller.fontSize = size;
        EXPECT_NEAR(lineFragments(smaller.attributedString(1), 1100)[0].height(), lineAt110 * size / 110, 0.02) << size;
    }
}

TEST(TextLayout, LetterSpacingIsAPercentOfTheFontSize)
{
    TextContent c = content(headline);
    c.fontSize = 50;
    c.letterSpacing = 10;
    EXPECT_DOUBLE_EQ(c.attributedString(1).kern(), 5);
    EXPECT_DOUBLE_EQ(c.attributedString(2).kern(), 10);
    const double width = 900;
    c.letterSpacing = 0;
    const std::size_t plain = lineCountAt(c, width);
    c.letterSpacing = 40;
    EXPECT_GT(lineCountAt(c, width), plain);
}

TEST(TextLayout, BalancingFindsTheNarrowestWidthThatKeepsTheLineCount)
{
    TextContent c = content(headline);
    c.balanceLines = true;
    const TextMeasurement m = c.measure();
    ASSERT_EQ(m.lineCount, 2);
    ASSERT_LT(m.layoutWidth, c.width);
    EXPECT_EQ(m.layoutWidth, std::floor(m.layoutWidth));
    EXPECT_EQ(lineCountAt(c, m.layoutWidth), 2u);
    // The narrowest whole width with two lines, found by walking down one pixel at a time.
    double narrowest = m.layoutWidth;
    while (lineCountAt(c, narrowest - 1) <= 2)
        --narrowest;
    EXPECT_GE(m.layoutWidth - narrowest, 1);
    EXPECT_LE(m.layoutWidth - narrowest, 2);

    // One line keeps the full width; fewer than two target lines return the width as given.
    TextContent one = content("Short");
    one.balanceLines = true;
    EXPECT_EQ(one.measure().layoutWidth, 1100);
    EXPECT_EQ(balancedLineWidth(c.attributedString(1), 1, 1234.5), 1234.5);

    // Narrowing never goes below 30 % of the box.
    TextContent stacked = content(threeLines);
    stacked.balanceLines = true;
    const double width = stacked.measure().layoutWidth;
    EXPECT_GE(width, 0.3 * 1100 + 1);
    EXPECT_LE(width, 0.3 * 1100 + 2);
}

TEST(TextLayout, BalancedLinesBreakNoWordTheBoxWidthKeepsWhole)
{
    if (!interInstalled())
        GTEST_SKIP() << "Inter, the system font, is not installed";
    using Lines = std::vector<std::string>;
    struct Case {
        const char* text;
        float size;
        TextWeight weight;
        float width;
        Lines lines;
    };
    const Case cases[] = {
        { "Gewohnheiten verfolgen", 110, TextWeight::bold, 1096, { "Gewohnheiten", "verfolgen" } },
        { "Ihre Lieblingsrezepte jederzeit griffbereit", 110, TextWeight::bold, 902,
          { "Ihre", "Lieblingsrezepte", "jederzeit", "griffbereit" } },
        { "Sprachlernapp für Anfänger", 90, TextWeight::black, 700, { "Sprachlernapp", "für Anfänger" } },
        // A word wider than the box breaks where it breaks at the box width, and only there.
        { "Suivez vos habitudes au quotidien", 72, TextWeight::bold, 239, { "Suivez", "vos", "habitu", "des au", "quotid", "ien" } },
        // Balancing still narrows down to the widest word.
        { "Make screenshots that sell your app", 110, TextWeight::bold, 1100, { "Make screenshots", "that sell your app" } },
    };
    for (const Case& c : cases) {
        const TextContent headline = headlineIn(c.text, c.size, c.weight, c.width);
        const AttributedString text = headline.attributedString(1);
        const TextMeasurement m = measure(headline, text);
        EXPECT_EQ(linesAt(text, m.layoutWidth), c.lines) << c.text << " at " << m.layoutWidth;
        EXPECT_EQ(m.lineCount, static_cast<std::int64_t>(c.lines.size())) << c.text;
        EXPECT_EQ(m.layoutWidth, std::floor(m.layoutWidth)) << c.text;
        // What is drawn is what is measured: the height is that of the balanced lines.
        const auto drawn = lineFragments(text, m.layoutWidth);
        EXPECT_EQ(m.textHeight, std::ceil(drawn.back().maxY())) << c.text;
    }
}

TEST(TextLayout, BalancingNeverBreaksAWordNorAddsALine)
{
    if (!interInstalled())
        GTEST_SKIP() << "Inter, the system font, is not installed";
    const char* const headlines[] = {
        "Gewohnheiten verfolgen",
        "Ihre Lieblingsrezepte jederzeit griffbereit",
        "Sprachlernapp für Anfänger",
        "Suivez vos habitudes au quotidien",
        "Verwalte deine Finanzen ganz einfach",
        "Datenschutzeinstellungen im Überblick",
        "Planifiez vos entraînements personnalisés",
        "Track every workout in one place",
        "Descubre recetas saludables cada día",
        "Cafe\u0301 cre\u0300me bru\u0302le\u0301e extraordinaire",
        "Make *stunning* screenshots that sell your app",
    };
    int narrowed = 0;
    for (const char* headline : headlines) {
        for (const float size : { 72.0f, 110.0f }) {
            for (float width = 200; width <= 1200; width += 40) {
                TextContent c = headlineIn(headline, size, TextWeight::bold, width);
                c.highlightBold = true;
                const AttributedString text = c.attributedString(1);
                const TextMeasurement m = measure(c, text);
                const std::vector<std::size_t> atBox = breaksInsideWordsAt(text, width);
                const std::vector<std::size_t> balanced = breaksInsideWordsAt(text, m.layoutWidth);
                EXPECT_TRUE(std::includes(atBox.begin(), atBox.end(), balanced.begin(), balanced.end()))
                    << headline << " " << size << " in " << width << " at " << m.layoutWidth;
                EXPECT_LE(lineFragments(text, m.layoutWidth).size(), static_cast<std::size_t>(m.lineCount))
                    << headline << " " << size << " in " << width << " at " << m.layoutWidth;
                EXPECT_LE(m.layoutWidth, width);
                narrowed += m.layoutWidth < width ? 1 : 0;
            }
        }
    }
    // Balancing is still at work in most of these boxes.
    EXPECT_GT(narrowed, 250);
}

TEST(TextLayout, OverflowEdgesAreOnePixel)
{
    const double textHeight = content(headline).measure().textHeight;
    struct Case {
        double height;
        bool overflowing;
    };
    for (const Case& c : { Case { textHeight, false }, Case { textHeight - 1, false }, Case { textHeight - 2, true },
                           Case { textHeight + 50, false } }) {
        TextContent text = content(headline, 1100, static_cast<float>(c.height));
        EXPECT_EQ(text.isOverflowing(), c.overflowing) << c.height;
    }
    // Without a stored height even an empty text overflows; with a line's height it fits.
    EXPECT_TRUE(content("", 1100, 0).isOverflowing());
    const TextContent empty = content("");
    EXPECT_EQ(empty.measure().textHeight, content("A").measure().textHeight);
    EXPECT_EQ(empty.measure().lineCount, 1);
    EXPECT_FALSE(content("", 1100, static_cast<float>(empty.measure().textHeight)).isOverflowing());
}

TEST(TextLayout, LineLimits)
{
    const auto at = [](const char* text, std::optional<std::int64_t> limit) {
        TextContent c = content(text);
        c.maxLines = limit;
        return c;
    };
    struct Case {
        const char* text;
        std::optional<std::int64_t> limit;
        bool overflowing;
    };
    for (const Case& c : { Case { threeLines, 2, true }, Case { threeLines, 3, false }, Case { threeLines, std::nullopt, false },
                           Case { "One", 0, false }, Case { "One\nTwo", 0, true }, Case { "One", -3, false },
                           Case { "One\nTwo", -3, true } }) {
        EXPECT_EQ(at(c.text, c.limit).isOverflowing(), c.overflowing) << c.text << " " << c.limit.value_or(99);
    }

    const TextContent limited = at(threeLines, 2);
    const auto fragments = lineFragments(limited.attributedString(1), 1100);
    EXPECT_EQ(limited.measure().clipHeight, std::ceil(fragments[1].maxY()) + 1);
    EXPECT_EQ(at(threeLines, 0).measure().clipHeight, at(threeLines, 1).measure().clipHeight);
    EXPECT_EQ(at(threeLines, 3).measure().clipHeight, infinity);
    EXPECT_EQ(at(threeLines, std::nullopt).measure().clipHeight, infinity);

    const AttributedString a = limited.attributedString(1);
    EXPECT_EQ(heightOfLines(0, a, 1100), std::nullopt);
    EXPECT_EQ(heightOfLines(4, a, 1100), std::nullopt);
    EXPECT_EQ(heightOfLines(3, a, 1100), std::ceil(fragments[2].maxY()) + 1);
}

TEST(TextLayout, MissingFamilyOrFaceFallsBack)
{
    TextContent system = content(headline);
    system.weight = TextWeight::heavy;
    TextContent missing = system;
    missing.fontFamily = "No Such Family";
    missing.fontFace = "NoSuchFamily-Bold";
    // Drawn at the stored weight in the system font, and so named.
    EXPECT_EQ(missing.faceTitle(), "Heavy");
    EXPECT_EQ(system.faceTitle(), "Heavy");
    EXPECT_TRUE(missing.attributedString(1).runs().front().font == FontManager::systemFont(110, SystemFontWeight::heavy));
    EXPECT_EQ(missing.measure().textHeight, system.measure().textHeight);
    EXPECT_EQ(missing.measure().lineCount, system.measure().lineCount);

    if (!interInstalled())
        GTEST_SKIP() << "Inter is not installed";
    TextContent face = content(headline);
    face.fontFamily = "Inter";
    face.fontFace = "Inter-Black";
    EXPECT_EQ(face.faceTitle(), "Black");
    EXPECT_EQ(face.attributedString(1).runs().front().font.face()->postScriptName, "Inter-Black");
    face.fontFace = "Inter-NoSuchFace";
    EXPECT_EQ(face.faceTitle(), "Regular");
    EXPECT_EQ(face.attributedString(1).runs().front().font.face()->postScriptName, "Inter-Regular");
    face.fontFace.reset();
    EXPECT_EQ(face.attributedString(1).runs().front().font.face()->postScriptName, "Inter-Regular");
}

TEST(TextLayout, HighlightRunsGetTheirColourAndHeavierFont)
{
    if (!interInstalled())
        GTEST_SKIP() << "Inter is not installed";
    TextContent c = content("Buy *now*");
    c.highlightBold = true;
    struct Case {
        TextWeight weight;
        const char* highlight;
    };
    for (const Case& w : { Case { TextWeight::regular, "Inter-Bold" }, Case { TextWeight::medium, "Inter-Bold" },
                           Case { TextWeight::semibold, "Inter-ExtraBold" }, Case { TextWeight::bold, "Inter-ExtraBold" },
                           Case { TextWeight::heavy, "Inter-Black" }, Case { TextWeight::black, "Inter-Black" } }) {
        c.weight = w.weight;
        const AttributedString a = c.attributedString(1);
        ASSERT_EQ(a.runs().size(), 2u);
        EXPECT_EQ(a.runs()[1].range, (TextRange { 4, 3 }));
        EXPECT_EQ(a.runs()[1].color, c.highlightColor);
        EXPECT_EQ(a.runs()[0].color, c.color);
        EXPECT_EQ(a.runs()[1].font.face()->postScriptName, w.highlight);
    }
    // With a family, highlights take the family's bold face.
    c.fontFamily = "Inter";
    c.fontFace = "Inter-Light";
    EXPECT_EQ(c.attributedString(1).runs()[1].font.face()->postScriptName, "Inter-Bold");
    c.highlightBold = false;
    EXPECT_EQ(c.attributedString(1).runs()[1].font.face()->postScriptName, "Inter-Light");
}

TEST(TextLayout, UnstoredHeightIsMeasuredAtTheBoxWidth)
{
    TextContent c = content(headline, 1100, 0);
    c.balanceLines = true;
    const TextContent measured = c.withMeasuredHeightWhenUnstored();
    EXPECT_EQ(measured.height, static_cast<float>(std::ceil(c.attributedString(1).boundingHeight(1100))));
    EXPECT_EQ(measured.height, content(headline).measure().textHeight);
    EXPECT_FALSE(measured.isOverflowing());

    c.height = -5;
    EXPECT_EQ(c.withMeasuredHeightWhenUnstored().height, measured.height);
    c.fontSize = 4;
    EXPECT_EQ(c.withMeasuredHeightWhenUnstored().height, 20);
    c.height = 3;
    EXPECT_EQ(c.withMeasuredHeightWhenUnstored().height, 3);
}

TEST(TextLayout, OverflowResultsAreCachedByValueAndDroppedWhenFontsChange)
{
    TextMeasurementCache& cache = textMeasurementCache();
    cache.removeAll();
    const TextContent a = content("Cached *text*", 1100, 300);
    const TextContent b = a;
    EXPECT_FALSE(a.isOverflowing());
    EXPECT_FALSE(b.isOverflowing());
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_EQ(cache.totalCost(), a.text.size());

    TextContent nan = a;
    nan.width = std::numeric_limits<float>::quiet_NaN();
    nan.isOverflowing();
    nan.isOverflowing();
    EXPECT_EQ(cache.count(), 1u);

    const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"));
    if (id < 0)
        GTEST_SKIP() << "no font file to install";
    EXPECT_EQ(cache.count(), 0u);
    QFontDatabase::removeApplicationFont(id);
}

TEST(TextLayout, MixedScriptsAndEmojiLayOutAndDraw)
{
    // Devanagari beside an emoji outside the Basic Multilingual Plane, and malformed bytes.
    for (const char* text : { "\u0926\U0001F4BB\u0926\U0001F4BB\u0926\U0001F4BB", "*\u0926\U0001F4BB*\u0915\u0903",
                              "\xC2\xE0\x80\xA0 *x*" }) {
        TextContent c = content(text, 200, 100);
        c.maxLines = 1;
        EXPECT_GE(c.measure().lineCount, 1) << text;
        EXPECT_TRUE(c.renderBitmap(std::nullopt, 1)) << text;
    }
}
