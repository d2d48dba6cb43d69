#include "ProjectWindowDriving.h"
#include "app/DocumentController.h"
#include "app/EditorToolbar.h"
#include "app/EditorView.h"
#include "app/ProjectWindow.h"
#include "inspector/BackgroundSection.h"
#include "inspector/InspectorView.h"
#include "inspector/TextColorSection.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "model/TextLayer.h"
#include "persistence/DocumentSnapshot.h"
#include "sidebar/SceneTreeView.h"
#include "sidebar/SidebarBottomBar.h"
#include "sidebar/SidebarView.h"
#include "sidebar/TreeRow.h"
#include "support/ColorDialogTyping.h"
#include "support/TabWalk.h"
#include "support/TestSupport.h"
#include "ui/ColorSwatchPicker.h"
#include "ui/ColorWell.h"
#include "ui/Popover.h"
#include "ui/ScriptedDialogs.h"
#include "ui/WindowFocus.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace tolvo;
namespace fs = std::filesystem;

namespace {

// A saved project of one scene with the text "Headline".
fs::path writeEscapeProject(const fs::path& folder)
{
    MockupDocument document(MockupDocument::SceneList { std::make_shared<MockupScene>("Hero", Point { 0, 0 }) });
    MockupScene& hero = *document.scenes.peek()[0];
    hero.setLayers({});
    auto text = hero.makeTextLayer();
    TextContent content = text->content.get();
    content.text = "Headline";
    text->content.set(content);
    hero.insertLayer(SceneLayer(text));
    const fs::path path = folder / "Escape.tolvo";
    writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);
    return path;
}

// The project window with its text layer selected, driven by keys.
struct EscapeWindow {
    EscapeWindow()
    {
        QCursor::setPos(QPoint(5000, 5000));
        window = test::openActiveProjectWindow(controller, writeEscapeProject(temp.path()));
        if (!window)
            return;
        document = window->document();
        SidebarView* sidebar = window->findChild<SidebarView*>();
        const UUID layer = document->scenes.peek()[0]->layers().at(0).id();
        QTest::mouseClick(sidebar->sceneTree()->row(layer), Qt::LeftButton, {}, QPoint(60, 13));
        test::drainEvents();
    }
    ~EscapeWindow()
    {
        if (window)
            window->close();
        test::drainEvents();
    }

    void selectScene() const
    {
        SidebarView* sidebar = window->findChild<SidebarView*>();
        QTest::mouseClick(sidebar->sceneTree()->row(document->scenes.peek()[0]->id), Qt::LeftButton, {}, QPoint(60, 13));
        test::drainEvents();
    }
    InspectorView& inspector() const { return *static_cast<InspectorView*>(window->editor()->inspector(EditorMode::scenes)); }
    void press(int key, Qt::KeyboardModifiers modifiers = {}) const { test::pressAtFocus(window, key, modifiers); }
    bool tabTo(const QWidget* target) const { return test::tabUntil(target, [this] { press(Qt::Key_Tab); }); }

    test::TemporaryDirectory temp;
    ScriptedDialogs dialogs;
    DocumentController controller;
    QPointer<ProjectWindow> window;
    std::shared_ptr<MockupDocument> document;
};

struct EscapeCase {
    std::string name;
    // Puts the keys on the opener; returns it.
    std::function<QWidget*(EscapeWindow&)> opener;
    // Opens the popover or dialog by keys and works in it; returns the window Escape goes to.
    std::function<QWidget*(EscapeWindow&, QWidget* opener)> open;
    // A sheet or prompt makes the window active again itself as it goes, as a desktop does, also
    // where nothing else would (an X server without a window manager, the offscreen platform).
    bool activatesTheWindow = false;
};

void PrintTo(const EscapeCase& c, std::ostream* out) { *out << c.name; }

ColorWell* textColorWell(EscapeWindow& f)
{
    auto* section = f.inspector().sectionAs<TextColorSection>(InspectorSectionKind::textColor);
    return section ? section->textPicker()->well() : nullptr;
}

// Space on the well opens its dialog, which takes the keys once it is active.
QColorDialog* openColorDialog(EscapeWindow& f, QWidget* well)
{
    f.press(Qt::Key_Space);
    QColorDialog* dialog = static_cast<ColorWell*>(well)->dialog();
    if (!dialog)
        return nullptr;
    dialog->activateWindow();
    if (!QTest::qWaitForWindowActive(dialog))
        return nullptr;
    return dialog;
}

// The sidebar's "+" in one of its tabs.
QWidget* sidebarAddButton(EscapeWindow& f, EditorMode mode)
{
    f.window->editor()->setMode(mode);
    test::drainEvents();
    return f.window->findChild<SidebarView*>()->bottomBar()->addButton();
}

// Space on the control that has the keys opens a sheet or prompt over the window; where its keys
// are once it is the active window, or null when none opened.
QWidget* keysInTheSheetSpaceOpens(EscapeWindow& f)
{
    f.press(Qt::Key_Space);
    const bool opened = test::spinUntil([&] {
        auto* sheet = qobject_cast<QDialog*>(QApplication::activeWindow());
        return sheet && sheet->parentWidget() == f.window && sheet->isVisible() && QApplication::focusWidget()
            && QApplication::focusWidget()->window() == sheet;
    });
    return opened ? QApplication::focusWidget() : nullptr;
}

std::vector<EscapeCase> escapeCases()
{
    return {
        { "the colour dialog of the text's well, a colour typed",
            [](EscapeWindow& f) -> QWidget* { return textColorWell(f); },
            [](EscapeWindow& f, QWidget* opener) -> QWidget* {
                QColorDialog* dialog = openColorDialog(f, opener);
                if (!dialog)
                    return nullptr;
                test::typeDialogColor(*dialog, "#ff0000");
                test::drainEvents();
                return QApplication::focusWidget();
            } },
        { "the colour dialog of the text's well, nothing typed",
            [](EscapeWindow& f) -> QWidget* { return textColorWell(f); },
            [](EscapeWindow& f, QWidget* opener) -> QWidget* {
                QColorDialog* dialog = openColorDialog(f, opener);
                return dialog ? QApplication::focusWidget() : nullptr;
            } },
        { "the colour dialog of the scene's background, a colour typed",
            [](EscapeWindow& f) -> QWidget* {
                f.selectScene();
                auto* section = f.inspector().sectionAs<BackgroundSection>(InspectorSectionKind::background);
                return section && section->colorPicker() ? section->colorPicker()->well() : nullptr;
            },
            [](EscapeWindow& f, QWidget* opener) -> QWidget* {
                QColorDialog* dialog = openColorDialog(f, opener);
                if (!dialog)
                    return nullptr;
                test::typeDialogColor(*dialog, "#ff0000");
                test::drainEvents();
                return QApplication::focusWidget();
            } },
        { "Connect AI… by its toolbar button",
            [](EscapeWindow& f) -> QWidget* { return f.window->toolbar()->connectAIButton(); },
            [](EscapeWindow& f, QWidget*) -> QWidget* {
                f.press(Qt::Key_Space);
                Popover* popover = f.window->connectAIPopover();
                return popover && popover->isVisible() ? QApplication::focusWidget() : nullptr;
            } },
        { "Help ▸ Connect AI… by keys, the keys on the text's colour well",
            [](EscapeWindow& f) -> QWidget* { return textColorWell(f); },
            [](EscapeWindow& f, QWidget*) -> QWidget* {
                // The application's Help menu, as the application delegate makes it.
                QMenu* help = f.window->menuBar()->addMenu("&Help");
                help->addAction(f.controller.connectAIAction());
                f.press(Qt::Key_H, Qt::AltModifier);
                if (QApplication::activePopupWidget() != help)
                    return nullptr;
                QTest::keyClick(help, Qt::Key_Down);
                QTest::keyClick(help, Qt::Key_Return);
                test::drainEvents();
                Popover* popover = f.window->connectAIPopover();
                return popover && popover->isVisible() ? QApplication::focusWidget() : nullptr;
            } },
        { "the New Mode prompt of the Modes tab's +, a name typed",
            [](EscapeWindow& f) -> QWidget* { return sidebarAddButton(f, EditorMode::modes); },
            [](EscapeWindow& f, QWidget*) -> QWidget* {
                // The prompt as the desktop shows it, not the test's double.
                Dialogs::setShared(nullptr);
                QWidget* field = keysInTheSheetSpaceOpens(f);
                if (field)
                    QTest::keyClicks(field, "XX");
                return field;
            },
            true },
        { "the New Collection sheet of the Data tab's +",
            [](EscapeWindow& f) -> QWidget* { return sidebarAddButton(f, EditorMode::data); },
            [](EscapeWindow& f, QWidget*) -> QWidget* { return keysInTheSheetSpaceOpens(f); }, true },
        { "the export sheet of the toolbar's Export…",
            [](EscapeWindow& f) -> QWidget* { return f.window->toolbar()->exportButton(); },
            [](EscapeWindow& f, QWidget*) -> QWidget* { return keysInTheSheetSpaceOpens(f); }, true },
    };
}

class KeysBackAfterEscape : public testing::TestWithParam<EscapeCase> { };

} // namespace

// A popover, dialog, sheet or prompt opened by the keyboard and closed by Escape gives the keys
// back to the control they were on, with its ring, whatever was tried in it meanwhile.
TEST_P(KeysBackAfterEscape, TheKeysGoBackToTheControlThatOpenedIt)
{
    const EscapeCase& c = GetParam();
    EscapeWindow f;
    ASSERT_TRUE(f.window);
    QWidget* opener = c.opener(f);
    ASSERT_TRUE(opener);
    ASSERT_TRUE(f.tabTo(opener)) << "Tab never reached it";
    const DocumentRecord before = makeRecord(*f.document);
    QWidget* escapeAt = c.open(f, opener);
    ASSERT_TRUE(escapeAt) << "it did not open";
    QTest::keyClick(escapeAt, Qt::Key_Escape);
    test::drainEvents();
    EXPECT_FALSE(QApplication::activePopupWidget());
    if (c.activatesTheWindow)
        ASSERT_TRUE(test::spinUntil([&] { return f.window->isActiveWindow(); })) << "no window has the keys";
    // The offscreen platform does not give the window its activation back, as a desktop does.
    if (!f.window->isActiveWindow())
        ASSERT_TRUE(test::reactivateProjectWindow(*f.window));
    test::drainEvents();
    EXPECT_EQ(test::keysHolderName(QApplication::focusWidget()), test::keysHolderName(opener));
    EXPECT_EQ(QApplication::focusWidget(), opener);
    EXPECT_TRUE(showsKeyboardFocus(opener));
    EXPECT_TRUE(makeRecord(*f.document) == before) << "Escape kept what was tried";
}

INSTANTIATE_TEST_SUITE_P(Cases, KeysBackAfterEscape, testing::ValuesIn(escapeCases()), [](const testing::TestParamInfo<EscapeCase>& info) {
    std::string name;
    for (char c : info.param.name)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});
