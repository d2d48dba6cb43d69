#include "sidebar/TreeRow.h"
#include "support/TestSupport.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

struct ShownRow {
    QImage image;
    QRect titleRect;
};

ShownRow rowWithTitle(const QString& title)
{
    QWidget window;
    window.resize(300, 26);
    auto* row = new TreeRow(&window);
    row->setGeometry(0, 0, 300, 26);
    row->setSystemImage("textformat");
    row->setTitle(title);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    drainEvents();
    return { row->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), row->titleRect() };
}

} // namespace

TEST(TreeRowTitle, AHebrewTitleReadsRightToLeftOnTheLeft)
{
    const QString title = QString::fromUtf8("חסכו 50% על Pro עכשיו");
    const ShownRow shown = rowWithTitle(title);

    // The row without a title, with the title drawn over it as a right-to-left line starts on
    // the left: its words from right to left, "עכשיו" first from the left.
    ShownRow expected = rowWithTitle(QString());
    {
        QPainter painter(&expected.image);
        painter.setLayoutDirection(Qt::RightToLeft);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(textStyleFont(TextStyle::body, QFont::Normal));
        painter.setPen(WindowTheme::colors().label);
        painter.drawText(expected.titleRect, Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter | Qt::TextSingleLine, title);
    }
    EXPECT_EQ(shown.titleRect, expected.titleRect);
    EXPECT_TRUE(shown.image == expected.image);
}
