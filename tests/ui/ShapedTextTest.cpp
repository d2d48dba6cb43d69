#include "platform/text/FontManager.h"
#include "ui/OneLineLabel.h"
#include "ui/PanelTextArea.h"
#include "ui/ShapedText.h"
#include "ui/TextStyle.h"
#include "ui/ThemeColors.h"
#include "support/TestSupport.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QInputMethodEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tolvo;

namespace {

class ShapedText : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!FontManager::emojiFamily())
            GTEST_SKIP() << "no colour emoji font installed";
        emojiFamily = QString::fromStdString(*FontManager::emojiFamily());
    }
    QString emojiFamily;
};

QImage blank(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

} // namespace

TEST_F(ShapedText, ALineTakesTheRoomOfOnePicturePerEmojiSequence)
{
    const QFont font = textStyleFont(TextStyle::body);
    const QFontMetricsF metrics(font);
    EXPECT_DOUBLE_EQ(textLineWidth(font, QString::fromUtf8("Team 👍🏽🧑🏽‍💻🇩🇪")), textLineWidth(font, QString::fromUtf8("Team 😀😀😀")));
    EXPECT_DOUBLE_EQ(textLineWidth(font, QStringLiteral("Team © ↔ 1")), metrics.horizontalAdvance(QStringLiteral("Team © ↔ 1")));
    // After a Devanagari word too, in a size no other line here has.
    QFont larger = font;
    larger.setPixelSize(17);
    EXPECT_DOUBLE_EQ(textLineWidth(larger, QString::fromUtf8("हर 👍🏽🧑🏽‍💻")), textLineWidth(larger, QString::fromUtf8("हर 😀😀")));

    // A label as wide as the drawn line shows it whole.
    OneLineLabel label(font, [](const ThemeColors& c) { return c.label; });
    const QString title = QString::fromUtf8("Launch 👍🏽 🏳️‍🌈 🧑🏽‍💻");
    label.setText(title);
    label.resize(int(std::ceil(textLineWidth(font, title))) + 1, 20);
    EXPECT_EQ(label.shownText(), title);
    label.resize(label.width() - 20, 20);
    EXPECT_NE(label.shownText(), title);
}

TEST_F(ShapedText, ALineReadsInTheDirectionOfItsText)
{
    // Drawn in a widget, whose painter runs left to right, as Qt draws the text in a painter that
    // runs right to left: the words in their right-to-left order, on the left.
    const QString text = QString::fromUtf8("חסכו 50% על Pro עכשיו");
    const QFont font = textStyleFont(TextStyle::body);
    const QRectF box(4, 0, 300, 24);
    QImage drawn = blank(QSize(320, 24));
    {
        QPainter painter(&drawn);
        painter.setLayoutDirection(Qt::LeftToRight);
        painter.setFont(font);
        drawTextLine(painter, box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
    const auto drawnBy = [&](Qt::LayoutDirection direction) {
        QImage image = blank(drawn.size());
        QPainter painter(&image);
        painter.setLayoutDirection(direction);
        painter.setFont(font);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter | Qt::TextSingleLine, text);
        return image;
    };
    EXPECT_TRUE(drawn == drawnBy(Qt::RightToLeft));
    EXPECT_FALSE(drawn == drawnBy(Qt::LeftToRight));
}

TEST_F(ShapedText, TheInputFieldShowsEachEmojiSequenceAsOnePicture)
{
    PanelTextArea area("Text");
    area.resize(400, 80);
    QStringList edits;
    area.onEdit = [&](const QString& text) { edits << text; };
    area.show();
    test::drainEvents(); // the pictures are set again once the field is up
    // The width of each line: the same as with one emoji in the place of each sequence.
    const auto lineWidths = [&](const QString& text) {
        area.setText(text);
        QTextDocument* document = area.editor()->document();
        document->documentLayout()->documentSize();
        std::vector<qreal> widths;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            for (int i = 0; block.layout() && i < block.layout()->lineCount(); ++i)
                widths.push_back(block.layout()->lineAt(i).naturalTextWidth());
        }
        return widths;
    };
    const QString text = QString::fromUtf8("Go 👍🏽 🏳️‍🌈\n🧑🏽‍💻 1️⃣ 🇩🇪 © ↔");
    EXPECT_EQ(lineWidths(text), lineWidths(QString::fromUtf8("Go 😀 😀\n😀 😀 😀 © ↔")));
    // In the field's next font, as the inline editor's zoom sets it.
    QFont font = area.editor()->font();
    font.setPixelSize(19);
    area.editor()->setFont(font);
    EXPECT_EQ(lineWidths(text), lineWidths(QString::fromUtf8("Go 😀 😀\n😀 😀 😀 © ↔")));
    area.editor()->setFont(textStyleFont(TextStyle::body));
    // Showing them is not an edit, and the text stays as it was.
    EXPECT_TRUE(edits.isEmpty());
    EXPECT_EQ(lineWidths(text).size(), 2u);
    EXPECT_EQ(area.text(), text);

    // What is typed, here by an input method, is set the same way.
    area.editor()->setFocus();
    area.editor()->moveCursor(QTextCursor::End);
    QInputMethodEvent typed;
    typed.setCommitString(QString::fromUtf8(" 👍🏽"));
    QApplication::sendEvent(area.editor(), &typed);
    ASSERT_FALSE(edits.isEmpty());
    EXPECT_EQ(edits.last(), text + QString::fromUtf8(" 👍🏽"));
    QTextDocument* document = area.editor()->document();
    document->documentLayout()->documentSize();
    const qreal typedWidth = document->lastBlock().layout()->lineAt(0).naturalTextWidth();
    edits.clear();
    EXPECT_EQ(lineWidths(QString::fromUtf8("Go 😀 😀\n😀 😀 😀 © ↔ 😀")).back(), typedWidth);
}

TEST(ShapedTextField, LinesInTallerFacesShowWithoutScrolling)
{
    // Arabic and Hebrew fall back to faces whose lines are taller than the field's own.
    PanelTextArea area("Text");
    area.resize(400, 80);
    area.setText(QString::fromUtf8("Plan your week\nوفّر 10 GB مع Cloud+ الآن\nחסכו 50% על Pro עכשיו"));
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    EXPECT_EQ(area.visibleLines(), 3);
    EXPECT_EQ(area.editor()->verticalScrollBar()->maximum(), 0);
}

TEST(ShapedTextField, EachParagraphReadsInTheDirectionOfItsText)
{
    // A Hebrew or Arabic paragraph starts on the right and runs right to left, with its numbers
    // and Latin words in their places; a Latin one beside it still runs left to right.
    PanelTextArea area("Text");
    area.resize(400, 120);
    area.show();
    area.setText(QString::fromUtf8("חסכו 50% על Pro עכשיו\nوفّر 10 GB مع Cloud+ الآن\nSave 50% on Pro"));
    QTextDocument* document = area.editor()->document();
    document->documentLayout()->documentSize();
    const bool rightToLeft[] = { true, true, false };
    int index = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next(), ++index) {
        ASSERT_LT(index, 3);
        const QTextLine line = block.layout()->lineAt(0);
        const qreal first = line.cursorToX(0);
        const qreal last = line.cursorToX(block.length() - 1);
        EXPECT_EQ(first > last, rightToLeft[index]) << block.text().toStdString();
        // The Latin word sits left of the first word, which is on the right.
        const int latin = static_cast<int>(block.text().indexOf(QRegularExpression(QStringLiteral("Pro|Cloud"))));
        ASSERT_GE(latin, 0);
        EXPECT_EQ(line.cursorToX(latin) < first, rightToLeft[index]) << block.text().toStdString();
    }
    EXPECT_EQ(index, 3);
}
