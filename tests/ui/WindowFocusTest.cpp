#include "ui/PanelIconButton.h"
#include "ui/WindowFocus.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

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

namespace {

// A window of a work area over a scroll area whose one section of buttons, each a view apart,
// runs far below its view.
class ScrollingWindow : public QWidget {
public:
    ScrollingWindow()
    {
        resize(200, 200);
        auto* layout = new QVBoxLayout(this);
        work = new QLineEdit;
        work->setObjectName("work");
        scroll = new QScrollArea;
        scroll->setFocusPolicy(Qt::NoFocus);
        scroll->setWidgetResizable(true);
        auto* section = new QWidget;
        section->setProperty(keyGroupProperty, true);
        auto* column = new QVBoxLayout(section);
        for (int i = 0; i < 12; ++i) {
            auto* button = new PanelIconButton("Button", "plus", [] {});
            button->setObjectName(QStringLiteral("button%1").arg(i));
            column->addWidget(button);
            column->addSpacing(200);
            buttons.push_back(button);
        }
        scroll->setWidget(section);
        layout->addWidget(work);
        layout->addWidget(scroll);
        focus = new WindowFocus(this, [this] { return work; });
        focus->setTabRegions([this] { return std::vector<QWidget*> { work, scroll }; });
    }

    // Whether `widget` shows whole in the scroll area's view, with a few points to spare.
    bool showsInView(const QWidget* widget) const
    {
        const QRect shown(widget->mapTo(scroll->viewport(), QPoint(0, 0)), widget->size());
        return scroll->viewport()->rect().adjusted(0, 8, 0, -8).contains(shown);
    }

    QLineEdit* work;
    QScrollArea* scroll;
    std::vector<PanelIconButton*> buttons;
    WindowFocus* focus;

protected:
    bool focusNextPrevChild(bool next) override { return focus->focusNextPrevChild(next) || QWidget::focusNextPrevChild(next); }
};

} // namespace

// A control that inherits the keys from one that goes, or that Tab enters a scroll area at from
// outside it, is scrolled into the area's view with room around it.
TEST(WindowFocus, TheControlThatGetsTheKeysIsScrolledIntoView)
{
    for (const bool byHandOff : { true, false }) {
        SCOPED_TRACE(byHandOff ? "inherited from a deleted neighbour" : "entered by Tab from outside");
        ScrollingWindow window;
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.work->setFocus();
        QWidget* expected = nullptr;
        if (byHandOff) {
            // A button in the middle has the keys; the next one lies below the view.
            ASSERT_TRUE(tabTo(window.buttons[5]));
            ASSERT_TRUE(window.showsInView(window.buttons[5]));
            ASSERT_FALSE(window.showsInView(window.buttons[6]));
            delete window.buttons[5];
            expected = window.buttons[6];
        } else {
            // Shift+Tab from the work area enters the area at its last button, far below.
            pressTab(Qt::ShiftModifier);
            expected = window.buttons.back();
        }
        ASSERT_TRUE(test::spinUntil([&] { return QApplication::focusWidget() == expected; })) << nameOf(QApplication::focusWidget());
        test::drainEvents();
        EXPECT_TRUE(window.showsInView(expected));
    }
}

// A hand-off no key caused (a click, a wheel over the panel, an assistant's edit long after the
// last key) gives the heir the keys without a ring and leaves every panel where the person put it.
TEST(WindowFocus, AHandOffNoKeyCausedShowsNoRingAndMovesNoPanel)
{
    const struct {
        const char* name;
        std::function<void(ScrollingWindow&)> after;
    } causes[] = {
        { "a click on the panel's room",
            [](ScrollingWindow& w) { QTest::mouseClick(w.scroll->viewport(), Qt::LeftButton, {}, QPoint(w.scroll->viewport()->width() - 4, 4)); } },
        { "a wheel over the panel",
            [](ScrollingWindow& w) {
                QWidget* viewport = w.scroll->viewport();
                const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
                QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -30), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(viewport, &wheel);
            } },
        { "nothing: the change comes long after the last key",
            [](ScrollingWindow&) {
                // The turns of the event loop that the key's own work could take run out.
                for (int i = 0; i < 12; ++i)
                    QCoreApplication::processEvents();
            } },
    };
    for (const auto& cause : causes) {
        SCOPED_TRACE(cause.name);
        ScrollingWindow window;
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.work->setFocus();
        ASSERT_TRUE(tabTo(window.buttons[5]));
        test::drainEvents();
        cause.after(window);
        ASSERT_EQ(QApplication::focusWidget(), window.buttons[5]);
        const int scrolled = window.scroll->verticalScrollBar()->value();
        ASSERT_FALSE(window.showsInView(window.buttons[6]));
        // What an assistant's edit does to the control with the keys.
        delete window.buttons[5];
        ASSERT_TRUE(test::spinUntil([&] { return QApplication::focusWidget() == window.buttons[6]; })) << nameOf(QApplication::focusWidget());
        test::drainEvents();
        EXPECT_FALSE(showsKeyboardFocus(window.buttons[6]));
        EXPECT_EQ(window.scroll->verticalScrollBar()->value(), scrolled);
    }
}
