#include "app/EditorToolbar.h"
#include "app/EditorView.h"
#include "app/ProjectWindowDriving.h"
#include "canvas/CanvasView.h"
#include "export/ui/ExportPickerSheet.h"
#include "export/ui/ExportSheetHost.h"
#include "persistence/DocumentSnapshot.h"
#include "sidebar/SidebarBottomBar.h"
#include "sidebar/SidebarView.h"
#include "support/MenuBarPicture.h"
#include "ui/ApplicationStyle.h"
#include "ui/WindowFocus.h"
#include "xvfb/XServerInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;
namespace fs = std::filesystem;

namespace {

// A project of one scene with one text, open in its active window.
struct ShownKeysWindow {
    ShownKeysWindow()
    {
        MockupDocument document(MockupDocument::SceneList { std::make_shared<MockupScene>("Hero", Point { 0, 0 }) });
        MockupScene& hero = *document.scenes.peek()[0];
        auto title = hero.makeTextLayer();
        hero.insertLayer(SceneLayer(title));
        const fs::path path = temp.path() / "Keys.tolvo";
        writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);
        window = openActiveProjectWindow(documents, path);
        if (window && !QTest::qWaitForWindowExposed(window))
            window = nullptr;
    }
    ~ShownKeysWindow()
    {
        if (window)
            window->close();
        drainEvents();
    }

    // Lets the server's events in.
    static void settle() { spinUntil([] { return false; }, 150); }

    TemporaryDirectory temp;
    DocumentController documents;
    QPointer<ProjectWindow> window;
    XServerInput input;
};

// The active window is a dialog over `window` that holds the keys.
QDialog* activeDialogOver(const QWidget& window)
{
    QDialog* dialog = nullptr;
    spinUntil([&] {
        dialog = qobject_cast<QDialog*>(QApplication::activeWindow());
        return dialog && dialog->parentWidget() == &window && QApplication::focusWidget() && QApplication::focusWidget()->window() == dialog;
    });
    return dialog && QApplication::activeWindow() == dialog ? dialog : nullptr;
}

// The application's style while it lives, as the application installs it; the one before after.
struct ApplicationStyleInUse {
    ApplicationStyleInUse()
        : before(QApplication::style()->name())
    {
        QApplication::setStyle(new ApplicationStyle);
    }
    ~ApplicationStyleInUse() { QApplication::setStyle(before); }

    QString before;
};

} // namespace

// Alt+E then Escape from the server's keyboard leaves the keys in the menu bar: the Edit title is
// highlighted, Right moves the highlight to View, and Escape gives the keys back to the canvas.
TEST(KeysThatShowOnXServer, AfterAMenuClosedByEscapeItsTitleShowsTheKeys)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ApplicationStyleInUse style;
    ShownKeysWindow f;
    ASSERT_TRUE(f.input.isReady()) << "libX11 and libXtst are needed to drive the keyboard";
    ASSERT_TRUE(f.window);
    QMenuBar* bar = f.window->menuBar();
    constexpr unsigned long altKey = 0xffe9, eKey = 0x65, escapeKey = 0xff1b, rightKey = 0xff53;
    QWidget* canvas = f.window->canvas();
    ASSERT_EQ(QApplication::focusWidget(), canvas);

    f.input.pressKeys({ altKey, eKey });
    ASSERT_TRUE(spinUntil([] { return QApplication::activePopupWidget() != nullptr; })) << "Alt+E opened no menu";
    f.input.pressKeys({ escapeKey });
    ASSERT_TRUE(spinUntil([&] { return !QApplication::activePopupWidget() && bar->hasFocus(); })) << "the menu bar did not keep the keys";
    f.settle();
    EXPECT_EQ(highlightedTitles(*bar), std::vector<std::string> { "Edit" });
    f.input.pressKeys({ rightKey });
    f.settle();
    EXPECT_EQ(highlightedTitles(*bar), std::vector<std::string> { "View" });
    f.input.pressKeys({ escapeKey });
    EXPECT_TRUE(spinUntil([&] { return QApplication::focusWidget() == canvas; }));
    EXPECT_EQ(highlightedTitles(*bar), std::vector<std::string> {});
}

// Space on the Modes tab's "+" opens the New Mode prompt; typing goes into its field, and Escape
// gives the keys back to the "+", ringed, in the window made active again: Space there opens the
// prompt anew. The export sheet's Choose Folder… hands the keys to the folder chooser, where
// typing goes, and Escape there gives them back to the toolbar's Export… that opened the sheet.
TEST(KeysThatShowOnXServer, PromptsSheetsAndTheFolderChooserTakeTheKeysAndGiveThemBack)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ShownKeysWindow f;
    ASSERT_TRUE(f.input.isReady()) << "libX11 and libXtst are needed to drive the keyboard";
    ASSERT_TRUE(f.window);
    MockupDocument& document = *f.window->document();
    const DocumentRecord before = makeRecord(document);
    constexpr unsigned long spaceKey = 0x20, escapeKey = 0xff1b;

    f.window->editor()->setMode(EditorMode::modes);
    drainEvents();
    QWidget* add = f.window->findChild<SidebarView*>()->bottomBar()->addButton();
    add->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(showsKeyboardFocus(add));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        f.input.pressKeys({ spaceKey });
        QDialog* prompt = activeDialogOver(*f.window);
        ASSERT_TRUE(prompt) << "Space opened no prompt that has the keys";
        auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(field);
        f.input.typeLetters("xx");
        EXPECT_TRUE(spinUntil([&] { return field->text() == "xx"; })) << field->text().toStdString();
        f.input.pressKeys({ escapeKey });
        ASSERT_TRUE(spinUntil([&] { return f.window->isActiveWindow() && QApplication::focusWidget() == add; })) << "the keys did not come back";
        EXPECT_TRUE(showsKeyboardFocus(add));
    }
    EXPECT_TRUE(makeRecord(document) == before);

    f.window->editor()->setMode(EditorMode::scenes);
    drainEvents();
    QWidget* exportButton = f.window->toolbar()->exportButton();
    exportButton->setFocus(Qt::TabFocusReason);
    f.input.pressKeys({ spaceKey });
    ASSERT_TRUE(activeDialogOver(*f.window)) << "Space opened no export sheet";
    ExportPickerSheet* picker = f.window->exportSheets().picker();
    ASSERT_TRUE(picker);
    picker->chooseButton()->click();
    QDialog* chooser = activeDialogOver(*f.window);
    ASSERT_TRUE(qobject_cast<QFileDialog*>(chooser)) << "the folder chooser did not take the keys";
    auto* name = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(name);
    f.input.typeLetters("abc");
    EXPECT_TRUE(spinUntil([&] { return name->text().endsWith("abc"); })) << name->text().toStdString();
    f.input.pressKeys({ escapeKey });
    ASSERT_TRUE(spinUntil([&] { return f.window->isActiveWindow() && QApplication::focusWidget() == exportButton; })) << "the keys did not come back";
    EXPECT_TRUE(showsKeyboardFocus(exportButton));
    EXPECT_TRUE(makeRecord(document) == before);
}

// The export sheet by the server's keys: Shift+Tab from the first scene round to Cancel, which then
// shows the ring, and Return closes the sheet without asking for a folder; opened again, Return
// on the first scene asks for one.
TEST(KeysThatShowOnXServer, ReturnOnTheExportSheetsCancelAsksForNoFolder)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ShownKeysWindow f;
    ASSERT_TRUE(f.input.isReady()) << "libX11 and libXtst are needed to drive the keyboard";
    ASSERT_TRUE(f.window);
    const ApplicationStyleInUse style;
    constexpr unsigned long spaceKey = 0x20, escapeKey = 0xff1b, shiftKey = 0xffe1;
    QWidget* exportButton = f.window->toolbar()->exportButton();

    exportButton->setFocus(Qt::TabFocusReason);
    f.input.pressKeys({ spaceKey });
    ASSERT_TRUE(activeDialogOver(*f.window)) << "Space opened no export sheet";
    ExportPickerSheet* picker = f.window->exportSheets().picker();
    ASSERT_TRUE(picker);
    for (int i = 0; i < 8 && QApplication::focusWidget() != picker->cancelButton(); ++i) {
        QWidget* before = QApplication::focusWidget();
        f.input.pressKeys({ shiftKey, XServerInput::tabKey });
        spinUntil([&] { return QApplication::focusWidget() != before; });
    }
    ASSERT_EQ(QApplication::focusWidget(), picker->cancelButton());
    EXPECT_TRUE(showsKeyboardFocus(picker->cancelButton()));
    f.input.pressKeys({ XServerInput::returnKey });
    ASSERT_TRUE(spinUntil([&] { return f.window->isActiveWindow() && QApplication::focusWidget() == exportButton; })) << "the sheet stayed";
    ShownKeysWindow::settle();
    EXPECT_FALSE(f.window->exportSheets().picker());
    EXPECT_TRUE(f.window->findChildren<QFileDialog*>().isEmpty()) << "a folder was asked for";

    f.input.pressKeys({ spaceKey });
    ASSERT_TRUE(spinUntil([&] { return f.window->exportSheets().picker() && QApplication::activeWindow() == f.window->exportSheets().picker(); }))
        << "Space opened no export sheet";
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f.window->exportSheets().picker()->sceneBoxes().front()));
    f.input.pressKeys({ XServerInput::returnKey });
    EXPECT_TRUE(spinUntil([] { return qobject_cast<QFileDialog*>(QApplication::activeWindow()); })) << "Return on the first scene asked for no folder";
    f.input.pressKeys({ escapeKey });
    EXPECT_TRUE(spinUntil([&] { return f.window->isActiveWindow(); }));
}

// The export sheet starts with the keys on its first scene: ringed when a key opened the sheet,
// without a ring when the server's pointer clicked Export….
TEST(KeysThatShowOnXServer, TheExportSheetsFirstSceneIsRingedOnlyWhenAKeyOpenedIt)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ShownKeysWindow f;
    ASSERT_TRUE(f.input.isReady()) << "libX11 and libXtst are needed to drive the keyboard";
    ASSERT_TRUE(f.window);
    constexpr unsigned long spaceKey = 0x20, escapeKey = 0xff1b;
    QWidget* exportButton = f.window->toolbar()->exportButton();
    const auto openSheetBox = [&]() -> QWidget* {
        if (!spinUntil([&] { return f.window->exportSheets().picker() && QApplication::activeWindow() == f.window->exportSheets().picker(); }))
            return nullptr;
        QWidget* box = f.window->exportSheets().picker()->sceneBoxes().front();
        return spinUntil([&] { return QApplication::focusWidget() == box; }) ? box : nullptr;
    };
    const auto closeSheet = [&] {
        f.input.pressKeys({ escapeKey });
        ASSERT_TRUE(spinUntil([&] { return f.window->isActiveWindow() && !f.window->exportSheets().picker(); }));
        ShownKeysWindow::settle();
    };

    f.input.moveTo(exportButton->mapToGlobal(exportButton->rect().center()));
    ShownKeysWindow::settle();
    f.input.setPressed(true);
    f.input.setPressed(false);
    QWidget* clicked = openSheetBox();
    ASSERT_TRUE(clicked) << "the click opened no sheet with the keys on its first scene";
    ShownKeysWindow::settle();
    EXPECT_FALSE(showsKeyboardFocus(clicked)) << "a sheet a click opened rings its first scene";
    closeSheet();

    exportButton->setFocus(Qt::TabFocusReason);
    f.input.pressKeys({ spaceKey });
    QWidget* keyed = openSheetBox();
    ASSERT_TRUE(keyed) << "Space opened no sheet with the keys on its first scene";
    ShownKeysWindow::settle();
    EXPECT_TRUE(showsKeyboardFocus(keyed)) << "a sheet a key opened shows no ring where the keys are";
    closeSheet();
}
