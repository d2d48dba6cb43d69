#include "model/TextContent.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace tolvo;

namespace {

TextContent content(const char* text, float width = 1100, float height = 280)
{
    TextContent c = TextContent::defaultValue();
    c.text = text;
    c.width = width;
    c.height = height;
    return c;
}

QImage imageOf(const TextBitmap& bitmap)
{
    QImage image(bitmap.width, bitmap.height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < bitmap.height; ++y)
        std::memcpy(image.scanLine(y), bitmap.bytes.data() + static_cast<std::size_t>(y) * bitmap.width * 4, bitmap.width * 4);
    return image;
}

void save(const TextBitmap& bitmap, const char* name)
{
    // Over white, so the text reads in any image viewer.
    QImage page(bitmap.width, bitmap.height, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    QPainter(&page).drawImage(0, 0, imageOf(bitmap));
    page.save(QString::fromStdString((test::outputDirectory("text") / name).string()));
}

// The rows and columns that hold any ink, as (minX, minY, maxX, maxY) in pixels; null when blank.
Rect inkBounds(const TextBitmap& bitmap, Rect region = Rect::null())
{
    int x0 = bitmap.width, y0 = bitmap.height, x1 = -1, y1 = -1;
    const int fromY = region.isNull() ? 0 : static_cast<int>(region.minY());
    const int toY = region.isNull() ? bitmap.height : static_cast<int>(region.maxY());
    for (int y = fromY; y < toY; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            if (bitmap.bytes[(static_cast<std::size_t>(y) * bitmap.width + x) * 4 + 3] > 40) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    return x1 < 0 ? Rect::null() : Rect::fromEdges(x0, y0, x1 + 1, y1 + 1);
}

} // namespace

TEST(TextRasterizer, BitmapSizeFollowsTheBoxOrThePixelRectangle)
{
    const TextContent c = content("Size");
    struct Case {
        std::optional<Rect> pixels;
        double scale;
        float height;
        int width, rows;
    };
    for (const Case& s : { Case { std::nullopt, 2, 280, 2200, 560 }, Case { std::nullopt, 1.5, 281, 1650, 422 },
                           Case { Rect(100, 50, 300, 200), 2, 280, 300, 200 }, Case { Rect(0, 0, 16384, 1.9), 1, 280, 16384, 1 } }) {
        TextContent box = c;
        box.height = s.height;
        const auto bitmap = box.renderBitmap(s.pixels, s.scale);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap->width, s.width);
        EXPECT_EQ(bitmap->height, s.rows);
        EXPECT_EQ(bitmap->bytes.size(), static_cast<std::size_t>(s.width) * s.rows * 4);
    }
}

TEST(TextRasterizer, RefusesBitmapsBelowOnePixelOrBeyondTheExportLimit)
{
    const TextContent c = content("Size");
    const double nan = std::nan("");
    const double infinity = std::numeric_limits<double>::infinity();
    for (const auto& [pixels, scale] : std::vector<std::pair<std::optional<Rect>, double>> {
             { Rect(0, 0, 0.5, 100), 1 }, { Rect(0, 0, 100, 0.99), 1 }, { std::nullopt, 0 }, { std::nullopt, -1 },
             { std::nullopt, nan }, { std::nullopt, infinity }, { std::nullopt, 16 }, { Rect(0, 0, 16385, 10), 1 },
             { Rect(0, 0, 10, 1e300), 1 }, { Rect(0, 0, nan, 10), 1 } }) {
        EXPECT_FALSE(c.renderBitmap(pixels, scale)) << scale;
    }
    // A pixel rectangle fixes the size; a scale that draws nowhere leaves it transparent.
    for (double scale : { nan, infinity, 0.0, -2.0 }) {
        const auto blank = c.renderBitmap(Rect(0, 0, 20, 10), scale);
        ASSERT_TRUE(blank);
        EXPECT_TRUE(std::all_of(blank->bytes.begin(), blank->bytes.end(), [](std::uint8_t b) { return b == 0; }));
    }
    TextContent huge = c;
    huge.width = 1e30f;
    EXPECT_FALSE(huge.renderBitmap(std::nullopt, 1));
}

TEST(TextRasterizer, APixelRectangleIsACutOfTheWholeBitmap)
{
    TextContent c = content("Cut *out* of the box");
    c.highlightBold = true;
    const auto whole = c.renderBitmap(std::nullopt, 2);
    const auto part = c.renderBitmap(Rect(100, 50, 300, 200), 2);
    ASSERT_TRUE(whole && part);
    ASSERT_TRUE(inkBounds(*part).isEmpty() == false);
    EXPECT_EQ(imageOf(*part), imageOf(*whole).copy(100, 50, 300, 200));
}

TEST(TextRasterizer, AnEmptyTextIsFullyTransparent)
{
    const auto bitmap = content("").renderBitmap(std::nullopt, 1);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->width, 1100);
    EXPECT_EQ(bitmap->height, 280);
    EXPECT_TRUE(std::all_of(bitmap->bytes.begin(), bitmap->bytes.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(TextRasterizer, PixelsArePremultipliedBGRA)
{
    TextContent c = content("\u2588\u2588\u2588", 1100, 280); // full blocks: solid ink
    c.color = Color(1, 0, 0);
    c.fontFamily = "DejaVu Sans";
    const auto bitmap = c.renderBitmap(std::nullopt, 1);
    ASSERT_TRUE(bitmap);
    const Rect ink = inkBounds(*bitmap);
    ASSERT_FALSE(ink.isNull());
    const std::size_t at = (static_cast<std::size_t>(ink.midY()) * bitmap->width + static_cast<std::size_t>(ink.midX())) * 4;
    EXPECT_EQ(bitmap->bytes[at + 0], 0);   // blue
    EXPECT_EQ(bitmap->bytes[at + 1], 0);   // green
    EXPECT_EQ(bitmap->bytes[at + 2], 255); // red
    EXPECT_EQ(bitmap->bytes[at + 3], 255); // alpha
    for (std::size_t i = 0; i < bitmap->bytes.size(); i += 4)
        ASSERT_LE(bitmap->bytes[i + 2], bitmap->bytes[i + 3]) << "colour never exceeds alpha";
}

TEST(TextRasterizer, VerticalAlignmentPlacesAFittingBlockAndOverflowStartsAtTheTop)
{
    const double textHeight = content("Placed").measure().textHeight;
    std::map<TextVerticalAlignment, double> inkTop;
    for (TextVerticalAlignment alignment : allCases<TextVerticalAlignment>()) {
        TextContent c = content("Placed", 1100, 400);
        c.verticalAlignment = alignment;
        inkTop[alignment] = inkBounds(*c.renderBitmap(std::nullopt, 1)).minY();
    }
    const double free = 400 - textHeight;
    EXPECT_NEAR(inkTop[TextVerticalAlignment::middle] - inkTop[TextVerticalAlignment::top], free * 0.5, 1);
    EXPECT_NEAR(inkTop[TextVerticalAlignment::bottom] - inkTop[TextVerticalAlignment::top], free, 1);

    TextContent tall = content("One\nTwo\nThree\nFour", 1100, 300);
    tall.verticalAlignment = TextVerticalAlignment::top;
    const auto top = tall.renderBitmap(std::nullopt, 1);
    tall.verticalAlignment = TextVerticalAlignment::bottom;
    const auto bottom = tall.renderBitmap(std::nullopt, 1);
    ASSERT_TRUE(tall.isOverflowing());
    EXPECT_EQ(imageOf(*top), imageOf(*bottom));
    save(*bottom, "overflowing-bottom.png");
}

TEST(TextRasterizer, LineLimitDrawsTheFirstLinesWithAnEllipsis)
{
    TextContent limited = content("One\nTwo\nThree", 1100, 600);
    limited.alignment = TextAlignmentOption::leading;
    limited.verticalAlignment = TextVerticalAlignment::top;
    limited.balanceLines = false;
    limited.maxLines = 2;
    TextContent twoLines = limited;
    twoLines.text = "One\nTwo";
    twoLines.maxLines.reset();

    const auto cut = limited.renderBitmap(std::nullopt, 1);
    const auto whole = twoLines.renderBitmap(std::nullopt, 1);
    ASSERT_TRUE(cut && whole);
    const double clip = limited.measure().clipHeight;
    EXPECT_LT(inkBounds(*cut).maxY(), clip) << "nothing of the third line";
    // The second line is "Two" followed by an ellipsis; the first line is untouched.
    const auto fragments = limited.attributedString(1).lineFragments(1100);
    const Rect firstLine(0, 0, 1100, fragments[0].maxY());
    const Rect secondLine(0, fragments[1].minY(), 1100, fragments[1].height());
    EXPECT_EQ(inkBounds(*cut, firstLine), inkBounds(*whole, firstLine));
    EXPECT_GT(inkBounds(*cut, secondLine).maxX(), inkBounds(*whole, secondLine).maxX() + 0.3 * limited.fontSize);
    save(*cut, "line-limit.png");

    // The limited block is centred as a block of the height of two lines.
    limited.verticalAlignment = TextVerticalAlignment::middle;
    const auto middle = limited.renderBitmap(std::nullopt, 1);
    EXPECT_NEAR(inkBounds(*middle).minY() - inkBounds(*cut).minY(), (600 - clip) * 0.5, 1);
}

TEST(TextRasterizer, TheLastVisibleLineFillsWithWhatFollowsBeforeItsEllipsis)
{
    TextContent c = content("The quick brown fox jumps over the lazy dog and keeps running far away", 1100, 280);
    c.alignment = TextAlignmentOption::leading;
    c.balanceLines = false;
    c.maxLines = 1;
    const auto bitmap = c.renderBitmap(std::nullopt, 1);
    ASSERT_TRUE(bitmap);
    const Rect ink = inkBounds(*bitmap);
    EXPECT_GT(ink.maxX(), 1100 - 2 * c.fontSize) << "the line is filled, not just its first words";
    EXPECT_LE(ink.maxX(), 1100);
    save(*bitmap, "truncated-line.png");
}

TEST(TextRasterizer, ABalancedBlockIsPlacedByTheAlignment)
{
    TextContent c = content("Make screenshots that sell your app", 1100, 300);
    const double layoutWidth = c.measure().layoutWidth;
    ASSERT_LT(layoutWidth, 1000);
    const double margin = 0.15 * c.fontSize; // side bearings
    c.alignment = TextAlignmentOption::leading;
    const Rect leading = inkBounds(*c.renderBitmap(std::nullopt, 1));
    EXPECT_LT(leading.minX(), margin);
    EXPECT_LE(leading.maxX(), layoutWidth);
    c.alignment = TextAlignmentOption::trailing;
    const Rect trailing = inkBounds(*c.renderBitmap(std::nullopt, 1));
    EXPECT_GT(trailing.maxX(), 1100 - margin);
    EXPECT_GE(trailing.minX(), 1100 - layoutWidth);
    c.alignment = TextAlignmentOption::center;
    const Rect center = inkBounds(*c.renderBitmap(std::nullopt, 1));
    EXPECT_NEAR(center.midX(), 550, margin);
}

TEST(TextRasterizer, DrawingAtAnyScaleMatchesTheLayout)
{
    TextContent c = content("Design *once*,\nexport everywhere", 1100, 300);
    c.highlightBold = true;
    const auto one = c.renderBitmap(std::nullopt, 1);
    const auto three = c.renderBitmap(std::nullopt, 3);
    ASSERT_TRUE(one && three);
    const Rect a = inkBounds(*one);
    const Rect b = inkBounds(*three);
    for (auto [small, large] : { std::pair(a.minX(), b.minX()), std::pair(a.minY(), b.minY()), std::pair(a.maxX(), b.maxX()),
                                 std::pair(a.maxY(), b.maxY()) })
        EXPECT_NEAR(large, 3 * small, 4);
    save(*three, "headline-scale-3.png");
}

// Styles from a damaged or hand-edited file still lay out and draw; nothing is range-checked.
TEST(TextRasterizer, ExtremeStylesStillMeasureAndDraw)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
    for (float value : { 0.0f, -100.0f, 1e6f, 1e30f, inf, -inf, nan }) {
        for (float TextContent::*field : { &TextContent::fontSize, &TextContent::width, &TextContent::height,
                                           &TextContent::lineHeight, &TextContent::letterSpacing }) {
            TextContent c = content("Hello *wide* world of text", 300, 200);
            c.highlightBold = true;
            c.maxLines = 2;
            c.*field = value;
            const TextMeasurement m = c.measure();
            EXPECT_GE(m.lineCount, 1);
            c.isOverflowing();
            const auto bitmap = c.renderBitmap(Rect(0, 0, 300, 200), 1);
            ASSERT_TRUE(bitmap);
            EXPECT_EQ(bitmap->bytes.size(), 300u * 200 * 4);
        }
    }
}
