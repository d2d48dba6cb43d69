#include "ProjectWindowDriving.h"
#include "app/EditorCommands.h"
#include "app/EditorToolbar.h"
#include "app/EditorView.h"
#include "app/ProjectWindow.h"
#include "dataui/ModeSwitcher.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "persistence/DocumentSnapshot.h"
#include "support/TabWalk.h"
#include "support/TestSupport.h"
#include "ui/Popover.h"
#include "ui/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tolvo;
namespace fs = std::filesystem;

namespace {

// A project window on a new project with the modes EN and DE, opened as a user opens it.
struct ToolbarWindow {
    ToolbarWindow()
    {
        QCursor::setPos(QPoint(5000, 5000));
        MockupDocument document;
        document.modes->renameMode(document.modes->baseMode().id, "EN");
        document.addMode("DE", std::nullopt, UUID());
        const fs::path path = temp.path() / "Toolbar.tolvo";
        writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);
        window = test::openActiveProjectWindow(controller, path);
    }
    ~ToolbarWindow()
    {
        if (window)
            window->close();
        test::drainEvents();
    }

    EditorToolbar& toolbar() const { return *window->toolbar(); }
    ModeSwitcher& switcher() const { return *static_cast<ModeSwitcher*>(toolbar().modeSwitcher()); }
    // Keys go where a person's keys go: to the focus widget, or to the window when none has them.
    void press(int key, Qt::KeyboardModifiers modifiers = {}) const { test::pressAtFocus(window, key, modifiers); }
    // Presses Tab until `target` has the keys; false when a whole round of the window passes.
    bool tabTo(const QWidget* target) const { return test::tabUntil(target, [this] { press(Qt::Key_Tab); }); }

    test::TemporaryDirectory temp;
    ScriptedDialogs dialogs;
    DocumentController controller;
    QPointer<ProjectWindow> window;
};

} // namespace

// Tab and Shift+Tab go through the toolbar as it reads, the mode switcher in its place after
// Export…, in the scenes' mode and in the data mode, where the canvas controls are gone.
TEST(ToolbarKeys, TabWalksTheToolbarAsItReads)
{
    ToolbarWindow f;
    ASSERT_TRUE(f.window);
    for (const bool dataMode : { false, true }) {
        SCOPED_TRACE(dataMode ? "data mode" : "scenes");
        if (dataMode) {
            f.window->editor()->setMode(EditorMode::data);
            test::drainEvents();
        }
        const std::vector<QWidget*> order = test::tabStopsInReadingOrder(&f.toolbar());
        ASSERT_GE(order.size(), 4u);
        EXPECT_EQ(order[0], f.toolbar().exportButton());
        EXPECT_EQ(order[1], &f.switcher());
        ASSERT_TRUE(f.tabTo(order.front()));
        EXPECT_EQ(test::widgetNames(test::tabWalk(&f.toolbar(), order.front())), test::widgetNames(order));
        EXPECT_EQ(test::widgetNames(test::tabWalk(&f.toolbar(), order.back(), true)), test::widgetNames({ order.rbegin(), order.rend() }));
    }
}

// The focused mode switcher opens its list at Return, Enter, Down and Space, as a combo box does,
// and the list takes the keys; the other arrows stay with it rather than nudging the selection.
TEST(ToolbarKeys, ReturnDownAndSpaceOpenTheFocusedModeSwitcher)
{
    ToolbarWindow f;
    ASSERT_TRUE(f.window);
    for (const int key : { Qt::Key_Return, Qt::Key_Enter, Qt::Key_Down, Qt::Key_Space }) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        ASSERT_TRUE(f.tabTo(&f.switcher()));
        f.press(key);
        ASSERT_TRUE(f.switcher().isOpen());
        EXPECT_TRUE(f.switcher().popover()->isAncestorOf(QApplication::focusWidget()));
        f.press(Qt::Key_Escape);
        EXPECT_FALSE(f.switcher().isOpen());
        EXPECT_EQ(QApplication::focusWidget(), &f.switcher());
    }
    // The other arrows neither leave it nor nudge the selected layer.
    MockupDocument& document = *f.window->document();
    const MockupScene& scene = *document.scenes.peek().front();
    ASSERT_FALSE(scene.layers().empty());
    document.select(scene.id, scene.layers().front().id());
    test::drainEvents();
    const std::string before = makeRecord(document).encodeJSON();
    for (const int key : { Qt::Key_Up, Qt::Key_Left, Qt::Key_Right }) {
        f.press(key);
        EXPECT_EQ(QApplication::focusWidget(), &f.switcher());
        EXPECT_FALSE(f.switcher().isOpen());
    }
    EXPECT_EQ(makeRecord(document).encodeJSON(), before);
    // Copy and Paste still act on the selected layer.
    const std::size_t layers = scene.layers().size();
    f.press(Qt::Key_C, Qt::ControlModifier);
    f.press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(document.scenes.peek().front()->layers().size(), layers + 1);
    EXPECT_EQ(QApplication::focusWidget(), &f.switcher());

    // Down, then Return in the list, shows the next mode.
    f.press(Qt::Key_Down);
    f.press(Qt::Key_Down);
    f.press(Qt::Key_Return);
    EXPECT_FALSE(f.switcher().isOpen());
    EXPECT_EQ(f.window->document()->modes->activeMode().name, "DE");
}

// Return presses a focused toolbar button as Space does.
TEST(ToolbarKeys, ReturnPressesTheFocusedButton)
{
    ToolbarWindow f;
    ASSERT_TRUE(f.window);
    for (const EditorAction which : { EditorAction::rulers, EditorAction::inspector }) {
        QAction* action = f.window->commands().action(which);
        SCOPED_TRACE(action->iconText().toStdString());
        QToolButton* button = f.toolbar().button(action);
        ASSERT_TRUE(button);
        ASSERT_TRUE(f.tabTo(button));
        const bool before = action->isChecked();
        f.press(Qt::Key_Return);
        EXPECT_NE(action->isChecked(), before);
        f.press(Qt::Key_Space);
        EXPECT_EQ(action->isChecked(), before);
        f.press(Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_NE(action->isChecked(), before);
    }
}
