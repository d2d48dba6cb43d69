#include "model/TextContent.h"
#include "platform/text/TextLayoutEngine.h"

#include <QTextLine>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace tolvo;

namespace {

using Words = std::vector<std::string>;

TextContent paragraphs(const char* text, float fontSize, float width, TextAlignmentOption alignment = TextAlignmentOption::leading,
                       bool balanced = false)
{
    TextContent c = TextContent::defaultValue();
    c.text = text;
    c.fontSize = fontSize;
    c.width = width;
    c.height = 2000;
    c.alignment = alignment;
    c.balanceLines = balanced;
    return c;
}

bool isGap(QChar c) { return c.isSpace() || c == QChar::LineSeparator; }

// The words of each line as the model lays the text out, left to right as they are drawn. A
// word's place is that of its middle, which lies inside one run of one direction.
std::vector<Words> wordsAsDrawn(const TextContent& c)
{
    const AttributedString text = c.attributedString(1);
    TextLayoutEngine& engine = text.engine();
    const auto& lines = engine.layout(c.measure().layoutWidth);
    const QString& string = engine.text();
    std::vector<Words> result;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QTextLine line = engine.qtLine(i);
        const int offset = lines[i].start - line.textStart();
        std::vector<std::pair<double, std::string>> words;
        const int end = lines[i].start + lines[i].length;
        for (int at = lines[i].start; at < end;) {
            if (isGap(string.at(at))) {
                ++at;
                continue;
            }
            int wordEnd = at;
            while (wordEnd < end && !isGap(string.at(wordEnd)))
                ++wordEnd;
            const double x = line.cursorToX(at - offset + (wordEnd - at) / 2);
            words.emplace_back(x, string.mid(at, wordEnd - at).toStdString());
            at = wordEnd;
        }
        std::sort(words.begin(), words.end());
        Words drawn;
        for (auto& word : words)
            drawn.push_back(std::move(word.second));
        result.push_back(std::move(drawn));
    }
    return result;
}

// Where the drawn text of each line starts and ends, from the left of the box.
std::vector<std::pair<double, double>> lineExtents(const TextContent& c)
{
    const AttributedString text = c.attributedString(1);
    TextLayoutEngine& engine = text.engine();
    const auto& lines = engine.layout(c.measure().layoutWidth);
    std::vector<std::pair<double, double>> extents;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QRectF drawn = engine.qtLine(i).naturalTextRect();
        extents.emplace_back(drawn.left() / TextLayoutEngine::unitsPerPoint, drawn.right() / TextLayoutEngine::unitsPerPoint);
    }
    return extents;
}

} // namespace

TEST(TextDirection, EachParagraphRunsInTheDirectionOfItsFirstStrongLetter)
{
    struct Case {
        const char* text;
        float fontSize;
        float width;
        std::vector<Words> lines; // left to right as drawn
    };
    const Case cases[] = {
        { "חסכו 50% על Pro עכשיו", 72, 1100, { { "עכשיו", "Pro", "על", "50%", "חסכו" } } },
        // In Arabic the digits after a letter are Arabic numbers, so "10 GB" reads "GB 10".
        { "وفّر 10 GB مع Cloud+ الآن", 72, 1100, { { "الآن", "Cloud+", "مع", "GB", "10", "وفّر" } } },
        { "احصل على خصم 50% على خطة Pro السنوية", 64, 1300,
          { { "السنوية", "Pro", "خطة", "على", "50%", "خصم", "على", "احصل" } } },
        // Wrapped: each line is ordered on its own, right to left.
        { "חסכו 50% על Pro עכשיו", 72, 420, { { "50%", "חסכו" }, { "Pro", "על" }, { "עכשיו" } } },
        // Each paragraph on its own: a Latin first letter sets it left to right.
        { "Save 50% על Pro\nחסכו 50% על Pro עכשיו\nPro עכשיו", 60, 1100,
          { { "Save", "50%", "על", "Pro" }, { "עכשיו", "Pro", "על", "50%", "חסכו" }, { "Pro", "עכשיו" } } },
        // Nothing strong: as typed.
        { "50% 1 2", 60, 1100, { { "50%", "1", "2" } } },
        { "Track every run", 60, 1100, { { "Track", "every", "run" } } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(wordsAsDrawn(paragraphs(c.text, c.fontSize, c.width)), c.lines) << c.text << " at " << c.width;
}

TEST(TextDirection, BalancedLinesOfARightToLeftParagraphKeepItsOrder)
{
    // Balance Lines is on for every new text layer: the narrower width it finds breaks the line
    // at the same words a reader's layout at that width does, each line right to left.
    struct Case {
        const char* text;
        float fontSize;
        float width;
        std::vector<Words> lines; // left to right as drawn
    };
    const Case cases[] = {
        { "חסכו 50% על Pro עכשיו", 110, 1100, { { "50%", "חסכו" }, { "עכשיו", "Pro", "על" } } },
        { "وفّر 10 GB مع Cloud+ الآن", 110, 1000, { { "مع", "GB", "10", "وفّر" }, { "الآن", "Cloud+" } } },
        { "احصل على خصم 50% على خطة Pro السنوية", 110, 1200,
          { { "50%", "خصم", "على", "احصل" }, { "السنوية", "Pro", "خطة", "على" } } },
    };
    for (const Case& c : cases) {
        for (const TextAlignmentOption alignment : { TextAlignmentOption::leading, TextAlignmentOption::center })
            EXPECT_EQ(wordsAsDrawn(paragraphs(c.text, c.fontSize, c.width, alignment, true)), c.lines) << c.text << " at " << c.width;
    }
}

TEST(TextDirection, AlignmentKeepsItsSidesWhateverTheDirection)
{
    for (const char* text : { "חסכו 50% על Pro עכשיו", "Save 50% on Pro now" }) {
        const auto left = lineExtents(paragraphs(text, 60, 1100, TextAlignmentOption::leading));
        const auto center = lineExtents(paragraphs(text, 60, 1100, TextAlignmentOption::center));
        const auto right = lineExtents(paragraphs(text, 60, 1100, TextAlignmentOption::trailing));
        ASSERT_EQ(left.size(), 1u) << text;
        EXPECT_NEAR(left[0].first, 0, 0.5) << text;
        EXPECT_NEAR(right[0].second, 1100, 0.5) << text;
        EXPECT_NEAR(center[0].first + center[0].second, 1100, 1) << text;
    }
}
