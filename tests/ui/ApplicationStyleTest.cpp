#include "ui/ApplicationStyle.h"
#include "ui/WindowTheme.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

using namespace tolvo;

namespace {

// Pixels of the item's row in the menu's picture that are plainly red.
int redPixels(QMenu& menu, QAction* action)
{
    const QImage picture = menu.grab().toImage();
    const qreal scale = picture.devicePixelRatio();
    const QRect row = menu.actionGeometry(action);
    int count = 0;
    for (int y = int(row.top() * scale); y < int((row.bottom() + 1) * scale); ++y) {
        for (int x = int(row.left() * scale); x < int((row.right() + 1) * scale); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            if (pixel.red() > 150 && pixel.red() - pixel.green() > 80 && pixel.red() - pixel.blue() > 80)
                ++count;
        }
    }
    return count;
}

} // namespace

TEST(ApplicationStyle, MenusDrawDestructiveItemsInTheDestructiveColour)
{
    ASSERT_TRUE(dynamic_cast<ApplicationStyle*>(QApplication::style()));
    QMenu menu;
    QAction* duplicate = menu.addAction("Duplicate Row");
    menu.addSeparator();
    QAction* remove = menu.addAction("Delete Row");
    markDestructive(remove);
    QAction* disabled = menu.addAction("Delete Mode");
    markDestructive(disabled);
    disabled->setEnabled(false);
    menu.popup(QPoint(200, 200));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));

    EXPECT_EQ(redPixels(menu, duplicate), 0);
    EXPECT_GT(redPixels(menu, remove), 20);
    EXPECT_EQ(redPixels(menu, disabled), 0);

    // Under the pointer the row is filled in red.
    menu.setActiveAction(remove);
    const QRect row = menu.actionGeometry(remove);
    EXPECT_GT(redPixels(menu, remove), row.width() * row.height() / 2);
    menu.setActiveAction(duplicate);
    EXPECT_EQ(redPixels(menu, duplicate), 0);
    menu.close();
}
