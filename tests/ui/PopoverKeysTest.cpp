#include "ui/PanelIconButton.h"
#include "ui/Popover.h"
#include "ui/WindowFocus.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

using namespace tolvo;

// A popover opens with the keys on the first control of its content a person could reach with
// Tab, never on a container or a control that is hidden, disabled or takes no keys; Escape closes
// it and gives the keys back to the field that had them.
TEST(Popover, OpensWithTheKeysOnItsFirstControlAndGivesThemBackWhenItCloses)
{
    QWidget window;
    window.setGeometry(300, 200, 400, 300);
    auto* field = new QLineEdit(&window);
    field->setGeometry(20, 20, 120, 24);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();

    // Containers within containers, a label and controls that cannot take the keys come first.
    const struct {
        const char* name;
        std::function<void(QWidget*)> hide;
    } blocked[] = {
        { "hidden", [](QWidget* widget) { widget->hide(); } },
        { "disabled", [](QWidget* widget) { widget->setEnabled(false); } },
        { "clicked only", [](QWidget* widget) { widget->setFocusPolicy(Qt::ClickFocus); } },
    };
    for (const auto& c : blocked) {
        SCOPED_TRACE(c.name);
        Popover popover(&window);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->addWidget(new QLabel("Title"));
        auto* inner = new QWidget;
        auto* innerColumn = new QVBoxLayout(inner);
        auto* skipped = new QPushButton("Skipped");
        c.hide(skipped);
        innerColumn->addWidget(skipped);
        auto* first = new QPushButton("First");
        innerColumn->addWidget(first);
        column->addWidget(inner);
        column->addWidget(new QPushButton("Second"));
        popover.setContent(content);
        popover.showFor(field, Popover::Placement::below);
        ASSERT_TRUE(test::spinUntil([&] { return popover.isVisible(); }));
        EXPECT_EQ(QApplication::focusWidget(), first);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_TRUE(test::spinUntil([&] { return !popover.isVisible(); }));
        EXPECT_EQ(QApplication::focusWidget(), field);
    }

    // With nothing to take the keys, the popover keeps them, so Escape still closes it.
    Popover popover(&window);
    popover.setContent(new QLabel("Only a text"));
    popover.showFor(field, Popover::Placement::below);
    ASSERT_TRUE(test::spinUntil([&] { return popover.isVisible(); }));
    EXPECT_EQ(QApplication::focusWidget(), &popover);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(test::spinUntil([&] { return !popover.isVisible(); }));
}

// A popover opened by a key (Space or Return on the control that opens it) shows the ring of
// the control that has the keys at once; one opened by a click shows none, also after one was
// opened by a key. Escape gives the keys back to the opener with the ring it had.
TEST(Popover, ShowsTheRingOfItsFirstControlWhenAKeyOpenedIt)
{
    QWidget window;
    window.setGeometry(300, 200, 400, 300);
    QPointer<Popover> open;
    auto* opener = new PanelIconButton("Open", "plus", [&] {
        open = new Popover(&window);
        open->setAttribute(Qt::WA_DeleteOnClose);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->addWidget(new PanelIconButton("First", "star", [] {}));
        column->addWidget(new PanelIconButton("Second", "trash", [] {}));
        open->setContent(content);
        open->showFor(window.findChild<PanelIconButton*>("opener"), Popover::Placement::below);
    });
    auto* field = new QLineEdit(&window);
    field->setGeometry(20, 20, 120, 24);
    opener->setObjectName("opener");
    opener->setGeometry(20, 60, 22, 22);
    opener->setParent(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), opener);

    const struct {
        const char* name;
        std::function<void()> open;
        bool ring;
    } cases[] = {
        { "Space", [&] { QTest::keyClick(opener, Qt::Key_Space); }, true },
        { "a click", [&] { QTest::mouseClick(opener, Qt::LeftButton); }, false },
        { "Space again", [&] { QTest::keyClick(opener, Qt::Key_Space); }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        ASSERT_TRUE(test::spinUntil([&] { return open && open->isVisible(); }));
        QWidget* first = QApplication::focusWidget();
        ASSERT_TRUE(first && open->isAncestorOf(first));
        EXPECT_EQ(showsKeyboardFocus(first), c.ring);
        QTest::keyClick(first, Qt::Key_Escape);
        ASSERT_TRUE(test::spinUntil([&] { return !open; }));
        // The offscreen platform does not give the window its activation back, as a desktop does.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_EQ(QApplication::focusWidget(), opener);
        EXPECT_TRUE(showsKeyboardFocus(opener));
    }
}
