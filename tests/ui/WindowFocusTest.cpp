#include "ui/PanelIconButton.h"
#include "ui/WindowFocus.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace tolvo;

namespace {

// A window as the editor builds one: a list whose rows carry buttons, a bar of three buttons that
// form one section, a lone button, and the work area; Tab walks the regions list, bar, work.
class FocusWindow : public QWidget {
public:
    FocusWindow()
    {
        setObjectName("window");
        auto* layout = new QVBoxLayout(this);
        // Made first, so Qt's own chain would reach the work area before the rest.
        work = new QLineEdit;
        work->setObjectName("work");
        list = new QWidget;
        list->setObjectName("list");
        list->setFocusPolicy(Qt::TabFocus);
        auto* listLayout = new QVBoxLayout(list);
        row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        rowButton = addButton(rowLayout, "rowButton");
        listLayout->addWidget(row);
        bar = new QWidget;
        bar->setObjectName("bar");
        bar->setProperty(keyGroupProperty, true);
        auto* barLayout = new QHBoxLayout(bar);
        for (const char* name : { "first", "middle", "last" })
            barButtons.push_back(addButton(barLayout, name));
        lone = new PanelIconButton("Lone", "plus", [] {});
        lone->setObjectName("lone");
        layout->addWidget(work);
        layout->addWidget(list);
        layout->addWidget(bar);
        layout->addWidget(lone);
        focus = new WindowFocus(this, [this] { return work; });
        focus->setTabRegions([this] { return std::vector<QWidget*> { list, bar, work }; });
    }

    QLineEdit* work;
    QWidget* list;
    QWidget* row;
    PanelIconButton* rowButton;
    QWidget* bar;
    std::vector<PanelIconButton*> barButtons;
    PanelIconButton* lone;
    WindowFocus* focus;

protected:
    bool focusNextPrevChild(bool next) override { return focus->focusNextPrevChild(next) || QWidget::focusNextPrevChild(next); }

private:
    static PanelIconButton* addButton(QHBoxLayout* layout, const char* name)
    {
        auto* button = new PanelIconButton("Button", "plus", [] {});
        button->setObjectName(name);
        layout->addWidget(button);
        return button;
    }
};

std::string nameOf(const QWidget* widget) { return widget ? widget->objectName().toStdString() : "nothing"; }

void pressTab(Qt::KeyboardModifiers modifiers = {})
{
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus, Qt::Key_Tab, modifiers);
}

// Shows the window, active, with the keys where it starts them.
bool showActive(FocusWindow& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

// Tabs from the work area until `target` has the keys.
bool tabTo(const QWidget* target)
{
    for (int i = 0; i < 20 && QApplication::focusWidget() != target; ++i)
        pressTab();
    return QApplication::focusWidget() == target;
}

struct GoneCase {
    std::string name;
    // The control the keys are on, reached by Tab.
    std::function<QWidget*(FocusWindow&)> focused;
    // What happens to it.
    std::function<void(FocusWindow&)> happen;
    std::string heir;
};

} // namespace

// A focused control that hides, is disabled, goes or stops showing hands the keys to the list it
// sits in, else its neighbour in its section, else the work area; never to Qt's next tab stop.
TEST(WindowFocus, AControlThatGoesHandsTheKeysToItsNeighbourOrTheWorkArea)
{
    const std::vector<GoneCase> cases {
        { "the bar's middle button hides", [](FocusWindow& w) { return w.barButtons[1]; }, [](FocusWindow& w) { w.barButtons[1]->hide(); }, "last" },
        { "the bar's last button is disabled", [](FocusWindow& w) { return w.barButtons[2]; }, [](FocusWindow& w) { w.barButtons[2]->setEnabled(false); }, "middle" },
        { "the bar's first button is deleted", [](FocusWindow& w) { return w.barButtons[0]; },
            [](FocusWindow& w) {
                delete w.barButtons[0];
                w.barButtons.erase(w.barButtons.begin());
            },
            "middle" },
        { "the whole bar hides", [](FocusWindow& w) { return w.barButtons[1]; }, [](FocusWindow& w) { w.bar->hide(); }, "work" },
        { "the whole bar is disabled", [](FocusWindow& w) { return w.barButtons[1]; }, [](FocusWindow& w) { w.bar->setEnabled(false); }, "work" },
        { "a list's row hides", [](FocusWindow& w) { return w.rowButton; }, [](FocusWindow& w) { w.row->hide(); }, "list" },
        { "a list's button stops showing", [](FocusWindow& w) { return w.rowButton; },
            [](FocusWindow& w) {
                w.rowButton->setFocusPolicy(Qt::NoFocus);
                handOffKeys(w.rowButton);
            },
            "list" },
        { "a list's row is deleted", [](FocusWindow& w) { return w.rowButton; }, [](FocusWindow& w) { delete w.row; }, "list" },
        { "a lone button hides", [](FocusWindow& w) { return w.lone; }, [](FocusWindow& w) { w.lone->hide(); }, "work" },
    };
    for (const GoneCase& c : cases) {
        SCOPED_TRACE(c.name);
        FocusWindow window;
        ASSERT_TRUE(showActive(window));
        ASSERT_EQ(nameOf(QApplication::focusWidget()), "work");
        QWidget* focused = c.focused(window);
        ASSERT_TRUE(tabTo(focused));
        ASSERT_TRUE(showsKeyboardFocus(focused));
        c.happen(window);
        EXPECT_TRUE(test::spinUntil([&] { return nameOf(QApplication::focusWidget()) == c.heir; }))
            << "the keys are on " << nameOf(QApplication::focusWidget());
        // The keyboard moved them there, so the heir shows it.
        if (QWidget* heir = QApplication::focusWidget())
            EXPECT_TRUE(showsKeyboardFocus(heir));
    }
}

// Tab and Shift+Tab walk the regions in their order whatever order the widgets were made in,
// and come round again.
TEST(WindowFocus, TabWalksTheRegionsInTheirOrder)
{
    FocusWindow window;
    ASSERT_TRUE(showActive(window));
    std::vector<std::string> forward;
    for (int i = 0; i < 7; ++i) {
        pressTab();
        forward.push_back(nameOf(QApplication::focusWidget()));
    }
    // The row's button and the lone one come after all regions only for the lone one, which is in
    // none of them.
    EXPECT_EQ(forward, (std::vector<std::string> { "lone", "list", "rowButton", "first", "middle", "last", "work" }));
    std::vector<std::string> backward;
    for (int i = 0; i < 7; ++i) {
        pressTab(Qt::ShiftModifier);
        backward.push_back(nameOf(QApplication::focusWidget()));
    }
    EXPECT_EQ(backward, (std::vector<std::string> { "last", "middle", "first", "rowButton", "list", "lone", "work" }));
}

// The window starts with the keys in the work area, and a window made active again while no
// usable widget has them gives them to the work area, not to its first tab stop.
TEST(WindowFocus, AnActiveWindowWithoutKeysGivesThemToTheWorkArea)
{
    FocusWindow window;
    ASSERT_TRUE(showActive(window));
    EXPECT_EQ(nameOf(QApplication::focusWidget()), "work");

    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    window.barButtons[0]->setFocus(Qt::TabFocusReason);
    window.barButtons[0]->hide();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(nameOf(QApplication::focusWidget()), "work");
}

// A kit button takes the keys from Tab, never from a click, and rings them only then.
TEST(WindowFocus, AButtonRingsOnlyTheKeysTheKeyboardBrought)
{
    FocusWindow window;
    ASSERT_TRUE(showActive(window));
    PanelIconButton* middle = window.barButtons[1];
    QTest::mouseClick(middle, Qt::LeftButton, {}, middle->rect().center());
    EXPECT_EQ(nameOf(QApplication::focusWidget()), "work");
    ASSERT_TRUE(tabTo(middle));
    EXPECT_TRUE(showsKeyboardFocus(middle));
    window.work->setFocus(Qt::MouseFocusReason);
    middle->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(middle->hasFocus());
    EXPECT_FALSE(showsKeyboardFocus(middle));
}
