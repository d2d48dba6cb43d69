#include "ui/TextStyle.h"
#include "ui/WrappedLabel.h"

#include <QFontMetrics>
#include <QImage>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace tolvo;

namespace {

QString longWord(int length)
{
    QString word;
    while (word.size() < length)
        word += QStringLiteral("GermanAustriaSpringCampaign");
    return word.left(length);
}

} // namespace

// Words wrap at their boundaries; a word wider than the line alone is broken where it runs over,
// and nothing of the text is lost.
TEST(WrappedLabel, WordsWrapAtTheirBoundariesAndAWordTooLongIsBrokenWhereItRunsOver)
{
    const QFont font = textStyleFont(TextStyle::caption);
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(QStringLiteral("The layout follows EN"));
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        { "words", QStringLiteral("The layout follows EN here, and empty cells show its values.") },
        { "a long name in a sentence", QStringLiteral("%1 has no value here yet, so this shows EN.").arg(longWord(76)) },
        { "a name alone", longWord(200) },
        { "a line break", QStringLiteral("First line\nSecond") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines = wrappedLines(font, c.text, width);
        ASSERT_FALSE(lines.isEmpty());
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
        QString joined = lines.join(QString());
        joined.remove(QLatin1Char(' '));
        QString text = c.text;
        text.remove(QLatin1Char(' ')).remove(QLatin1Char('\n'));
        EXPECT_EQ(joined, text);
    }
    // Words that fit are never broken.
    for (const QString& line : wrappedLines(font, cases[0].text, width))
        EXPECT_TRUE(cases[0].text.contains(line + QLatin1Char(' ')) || cases[0].text.endsWith(line)) << line.toStdString();
    EXPECT_EQ(wrappedLines(font, cases[3].text, 1000), (QStringList { "First line", "Second" }));
}

// A label with a 200-character name never sets the width of the column it stands in: its least
// width is a few letters, and at any width it asks for the height of the lines it takes there.
TEST(WrappedLabel, ALongNameNeitherWidensItsColumnNorLosesItsLines)
{
    QWidget column;
    auto* layout = new QVBoxLayout(&column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new WrappedLabel(QStringLiteral("Layers follow %1 until you customize them.").arg(longWord(200)));
    label->setFont(textStyleFont(TextStyle::caption));
    layout->addWidget(label);
    const QFontMetrics metrics(label->font());
    EXPECT_LE(label->minimumSizeHint().width(), metrics.averageCharWidth() * 4);
    EXPECT_LE(column.minimumSizeHint().width(), metrics.averageCharWidth() * 4);
    for (const int width : { 120, 240, 400 }) {
        column.resize(width, 10);
        column.resize(width, column.heightForWidth(width));
        column.show();
        layout->activate();
        EXPECT_EQ(label->width(), width);
        const QStringList lines = label->shownLines();
        EXPECT_GT(lines.size(), 1);
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
        EXPECT_GE(label->height(), label->heightForWidth(width));
        EXPECT_EQ(label->heightForWidth(width), (int(lines.size()) - 1) * std::max(metrics.lineSpacing(), metrics.height()) + metrics.height());
    }
}

// Every line stands on the same grid of baselines, also a line whose letters come from a taller
// face (Arabic in its Noto face): its text neither sinks nor runs into the line below.
TEST(WrappedLabel, LinesInATallerFaceKeepTheStepOfTheLines)
{
    QFont font = textStyleFont(TextStyle::body);
    font.setPixelSize(40);
    WrappedLabel label(QStringLiteral("H\nH مرحبا بكم\nH"));
    label.setFont(font);
    label.resize(800, label.heightForWidth(800));
    QImage picture(label.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    label.render(&picture);

    // The lowest inked row of each "H" at the line's start is the line's baseline.
    const int hWidth = QFontMetrics(font).horizontalAdvance(QLatin1Char('H'));
    std::vector<int> baselines;
    bool inked = false;
    for (int y = 0; y < picture.height(); ++y) {
        bool rowInked = false;
        for (int x = 0; x < hWidth; ++x)
            rowInked = rowInked || qGray(picture.pixel(x, y)) < 128;
        if (inked && !rowInked)
            baselines.push_back(y);
        inked = rowInked;
    }
    ASSERT_EQ(baselines.size(), 3u);
    EXPECT_NEAR(baselines[1] - baselines[0], baselines[2] - baselines[1], 1)
        << "baselines at " << baselines[0] << ", " << baselines[1] << ", " << baselines[2];
}
