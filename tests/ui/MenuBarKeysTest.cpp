#include "support/MenuBarPicture.h"
#include "support/TestSupport.h"
#include "ui/ApplicationStyle.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tolvo;

// A lone Alt leaves the keys in the menu bar with no menu open: the title that has them is
// highlighted, the arrows move the highlight, and Escape gives the keys back to where they were,
// nothing highlighted. (Escape in a menu opened by Alt and its letter leaves them there too: see
// the run on an X server.)
TEST(MenuBarKeys, TheTitleThatHasTheKeysIsHighlighted)
{
    using MenuTitles = std::vector<std::string>;
    ASSERT_TRUE(dynamic_cast<ApplicationStyle*>(QApplication::style()));
    QMainWindow window;
    QMenuBar* bar = window.menuBar();
    for (const char* name : { "&File", "&Edit", "&View" })
        bar->addMenu(name)->addAction("Item");
    auto* field = new QLineEdit;
    window.setCentralWidget(field);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    test::drainEvents();
    ASSERT_EQ(test::highlightedTitles(*bar), MenuTitles {});

    QTest::keyPress(field, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(field, Qt::Key_Alt);
    test::drainEvents();
    ASSERT_TRUE(bar->hasFocus()) << "a lone Alt left the keys where they were";
    EXPECT_EQ(test::highlightedTitles(*bar), MenuTitles { "File" });
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(test::highlightedTitles(*bar), MenuTitles { "Edit" });
    QTest::keyClick(bar, Qt::Key_Escape);
    test::drainEvents();
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(test::highlightedTitles(*bar), MenuTitles {});
}
