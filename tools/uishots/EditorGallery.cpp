#include "Gallery.h"

#include "app/DocumentController.h"
#include "app/EditorCommands.h"
#include "app/EditorToolbar.h"
#include "app/EditorView.h"
#include "app/ProjectWindow.h"
#include "canvas/ArtboardView.h"
#include "canvas/CanvasView.h"
#include "canvas/ViewportSession.h"
#include "canvas/ViewportView.h"
#include "dataui/CollectionEditorView.h"
#include "dataui/CollectionTable.h"
#include "dataui/CollectionTableHeader.h"
#include "dataui/ModePicker.h"
#include "dataui/ModeSwitcher.h"
#include "dataui/ModeSwitching.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "model/TextLayer.h"
#include "persistence/TolvoPackage.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/document/PackageWriter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <filesystem>

namespace tolvo::uishots {

namespace {

DocumentController& editorShotDocuments()
{
    static DocumentController* controller = new DocumentController;
    return *controller;
}

// A saved project of three store scenes in two modes, the second scene's headline selected,
// opened in its window.
ProjectWindow* editorShotWindow()
{
    static QTemporaryDir folder;
    static int count = 0;
    auto document = storeProject({ "Hero", "Sync Everywhere", "Widgets" });
    document->addMode("DE", std::nullopt, UUID());
    const std::filesystem::path path = std::filesystem::path(folder.path().toStdString()) / ("Launch " + std::to_string(++count) + ".tolvo");
    writePackage(TolvoPackage::fromDocument(*document).makeFileWrapper(), path);
    ProjectWindow* window = editorShotDocuments().openDocument(path);
    window->resize(1280, 800);
    const auto& scenes = window->document()->scenes.get();
    window->document()->selectLayer(scenes[1]->layers().back(), *scenes[1]);
    window->setCloseGuard(nullptr);
    return window;
}

// Waits until the canvas shows every scene's picture (or says why it cannot).
QWidget* editorShotRendered(QWidget* widget)
{
    auto* window = static_cast<ProjectWindow*>(widget);
    QElapsedTimer timer;
    timer.start();
    const auto done = [&] {
        for (ArtboardView* artboard : window->canvas()->artboards()) {
            ViewportView* viewport = artboard->viewport();
            if (viewport->isVisible() && viewport->message().isEmpty()
                && (viewport->session().picture().isNull() || viewport->session().isRendering()))
                return false;
        }
        return true;
    };
    while (!done() && timer.elapsed() < 20000)
        QTest::qWait(20);
    QTest::qWait(20);
    return widget;
}

Shot editorModeShot(const char* name, EditorMode mode, bool inspector = true)
{
    return { name, [] { return static_cast<QWidget*>(editorShotWindow()); }, [mode, inspector](QWidget* widget) {
        auto* window = static_cast<ProjectWindow*>(widget);
        window->editor()->setMode(mode);
        window->editor()->setShowsInspector(inspector);
        return editorShotRendered(widget);
    } };
}

// The scenes with the keys brought to the canvas by Tab: the ring around its pane.
QWidget* editorCanvasByTab(QWidget* widget)
{
    auto* window = static_cast<ProjectWindow*>(widget);
    window->editor()->setMode(EditorMode::scenes);
    editorShotRendered(widget);
    // Focus given again only counts once the canvas had lost it.
    window->canvas()->clearFocus();
    window->canvas()->setFocus(Qt::TabFocusReason);
    QTest::qWait(20);
    return widget;
}

// Shows DE in the scenes mode, with Hero's headline customized there with a text too long for its
// box (the switcher shows the orange dot).
QWidget* editorShowingOtherMode(QWidget* widget)
{
    auto* window = static_cast<ProjectWindow*>(widget);
    MockupDocument& document = *window->document();
    const UUID de = document.modes->modes.get().back().id;
    MockupScene& hero = *document.scenes.peek()[0];
    if (auto copy = hero.forkLayer(hero.baseLayers.peek().back().id(), de); copy && copy->textLayer()) {
        TextContent content = copy->textLayer()->content.get();
        content.text = "Plane Reisen gemeinsam, teile jeden Schritt und behalte alles an einem Ort";
        copy->textLayer()->content.set(content);
    }
    switchToMode(document, de);
    window->editor()->setMode(EditorMode::scenes);
    return editorShotRendered(widget);
}

// The same with the switcher's list open under it: the popover (a window of its own) drawn into
// the window's picture where it stands.
QWidget* editorWithSwitcherOpen(QWidget* widget)
{
    auto* window = static_cast<ProjectWindow*>(editorShowingOtherMode(widget));
    auto* switcher = qobject_cast<ModeSwitcher*>(window->toolbar()->modeSwitcher());
    if (!switcher)
        return window;
    switcher->toggle();
    QWidget* popover = switcher->popover();
    if (!popover || !QTest::qWaitForWindowExposed(popover))
        return window;
    QTest::qWait(20);
    QPixmap picture = window->grab();
    QPainter painter(&picture);
    painter.drawPixmap(popover->mapToGlobal(QPoint()) - window->mapToGlobal(QPoint()), popover->grab());
    painter.end();
    popover->close();
    auto* composed = new QLabel;
    composed->setAttribute(Qt::WA_DeleteOnClose);
    composed->setPixmap(picture);
    composed->resize(window->size());
    return composed;
}

// The question before a layer is customized in a mode named with 300 characters: the title and
// the button cut the name, the message says it whole once, wrapped.
QWidget* editorAskingToCustomize(QWidget* widget)
{
    // The question is asked unless turned off; the pictures keep their answer away from the user's
    // preferences.
    static QTemporaryDir folder;
    UserDefaults::useFileForStandard(std::filesystem::path(folder.path().toStdString()) / "defaults.ini");
    UserDefaults::standard().setBool(DefaultsKey::skipsForkConfirmation, false);
    auto* window = static_cast<ProjectWindow*>(editorShotRendered(widget));
    MockupDocument& document = *window->document();
    const UUID de = document.modes->modes.get().back().id;
    document.modes->renameMode(de, longModeName());
    switchToMode(document, de);
    MockupScene& hero = *document.scenes.peek()[0];
    document.requestLayerEdit({ hero.baseLayers.peek().back().id() }, hero);
    return openedMessage(window);
}

// The data at the window's least width after an import of a file that is no image: the header's
// parts give way, the message wraps onto two lines and is cut.
QWidget* editorImportErrorAtLeastWidth(QWidget* widget)
{
    auto* window = static_cast<ProjectWindow*>(widget);
    MockupDocument& document = *window->document();
    const auto texts = document.addCollection("Screens", { DataField { UUID(), "headline", DataFieldType::text, true },
                                                             DataField { UUID(), "subtitle", DataFieldType::longText, true },
                                                             DataField { UUID(), "screenshot", DataFieldType::image, false } });
    texts->setValue(DataValue::text("Plan trips together"), texts->rows.peek()[0].id, texts->fields.peek()[0].id);
    window->editor()->setMode(EditorMode::data);
    QTest::qWait(20);
    window->resize(window->minimumSizeHint().width(), 800);
    QTest::qWait(20);
    if (auto* editor = window->findChild<CollectionEditorView*>(); editor && editor->table())
        editor->table()->importImage(texts->rows.peek()[0].id, texts->fields.peek()[2].id, "/nonexistent/welcome-screen-notes.txt");
    QTest::qWait(20);
    return widget;
}

// A mode name of `length` characters without a space, as a pasted identifier would be.
std::string unbrokenModeName(std::size_t length)
{
    std::string name = "GermanAustria";
    while (name.size() < length)
        name += "SpringCampaignFinalVersion2026ForTheAppStoreListingPage";
    return name.substr(0, length);
}

// DE renamed to `name` and shown, with Hero's headline linked to the "headline" cell of the
// first row of "Spring campaign texts", selected; DE has no value there yet, so the link chip says
// so, naming the mode.
ProjectWindow* editorWithLinkedHeadline(QWidget* widget, const std::string& name)
{
    auto* window = static_cast<ProjectWindow*>(widget);
    MockupDocument& document = *window->document();
    const UUID de = document.modes->modes.get().back().id;
    document.modes->renameMode(de, name);
    const auto texts = document.addCollection("Spring campaign texts", { DataField { UUID(), "headline", DataFieldType::text, true } });
    const UUID row = texts->rows.peek()[0].id;
    const UUID field = texts->fields.peek()[0].id;
    texts->setValue(DataValue::text("Plan trips together"), row, field);
    MockupScene& hero = *document.scenes.peek()[0];
    const UUID headline = hero.baseLayers.peek().back().id();
    if (auto* text = hero.baseLayers.peek().back().textLayer())
        text->link.set(DataLink { texts->id, field, row });
    switchToMode(document, de);
    document.select(hero.id, headline);
    return window;
}

// The inspector of a linked headline while a mode named with 76 characters and no space shows:
// the chip's message, the Mode field and its buttons stay in the column.
QWidget* editorInspectorWithUnbrokenModeName(QWidget* widget)
{
    ProjectWindow* window = editorWithLinkedHeadline(widget, unbrokenModeName(76));
    window->editor()->setMode(EditorMode::scenes);
    QTest::qWait(20);
    return editorShotRendered(window);
}

// The Modes tab with the same name: the note, Make Default, the counts and Delete Mode.
QWidget* editorModesWithUnbrokenModeName(QWidget* widget)
{
    ProjectWindow* window = editorWithLinkedHeadline(widget, unbrokenModeName(76));
    window->editor()->setMode(EditorMode::modes);
    QTest::qWait(20);
    return editorShotRendered(window);
}

// The data tab's mode picker open with a mode named with 200 characters: the list names it cut.
QWidget* editorModePickerWithLongName(QWidget* widget)
{
    ProjectWindow* window = editorWithLinkedHeadline(widget, longModeName().substr(0, 200));
    window->editor()->setMode(EditorMode::data);
    QTest::qWait(20);
    auto* editor = window->findChild<CollectionEditorView*>();
    if (!editor || !editor->table())
        return window;
    ModePicker* picker = editor->table()->header()->modePicker();
    picker->showPopup();
    QWidget* popup = picker->view()->window();
    QTest::qWaitForWindowExposed(popup);
    QTest::qWait(20);
    return popup;
}

// One of the window's menus, opened below its title.
Shot editorMenuShot(const char* name, int menuIndex, std::string modeName = {})
{
    return { name, [] { return static_cast<QWidget*>(editorShotWindow()); }, [menuIndex, modeName](QWidget* widget) -> QWidget* {
        auto* window = static_cast<ProjectWindow*>(widget);
        if (!modeName.empty()) {
            MockupDocument& document = *window->document();
            switchToMode(document, document.modes->modes.get().back().id);
            document.modes->renameMode(document.modes->modes.get().back().id, modeName);
        }
        QTest::qWait(20);
        QAction* title = window->menuBar()->actions().at(menuIndex);
        QMenu* menu = title->menu();
        menu->popup(window->menuBar()->mapToGlobal(window->menuBar()->actionGeometry(title).bottomLeft()));
        QTest::qWaitForWindowExposed(menu);
        QTest::qWait(20);
        return menu;
    } };
}

// The window's top after a lone Alt and Right: the menu bar holds the keys, its Edit title
// highlighted, with no menu open.
QWidget* editorMenuBarWithTheKeys(QWidget* widget)
{
    auto* window = static_cast<ProjectWindow*>(widget);
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyPress(focus, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(focus, Qt::Key_Alt);
    QTest::keyClick(window->menuBar(), Qt::Key_Right);
    QTest::qWait(20);
    return window->menuBar();
}

Shot editorToolbarShot(const char* name, EditorMode mode)
{
    return { name, [] { return static_cast<QWidget*>(editorShotWindow()); }, [mode](QWidget* widget) -> QWidget* {
        auto* window = static_cast<ProjectWindow*>(widget);
        window->editor()->setMode(mode);
        QTest::qWait(20);
        return window->toolbar();
    } };
}

// The toolbar with a button reached by Tab: Export… with its title, or a symbol alone.
Shot editorToolbarRingedShot(const char* name, bool symbolAlone)
{
    return { name, [] { return static_cast<QWidget*>(editorShotWindow()); }, [symbolAlone](QWidget* widget) -> QWidget* {
        auto* window = static_cast<ProjectWindow*>(widget);
        window->editor()->setMode(EditorMode::scenes);
        QTest::qWait(20);
        EditorToolbar* toolbar = window->toolbar();
        QWidget* button = symbolAlone ? static_cast<QWidget*>(toolbar->button(window->commands().action(EditorAction::rulers))) : toolbar->findChild<QWidget*>("exportButton");
        button->setFocus(Qt::TabFocusReason);
        QTest::qWait(20);
        return toolbar;
    } };
}

std::vector<Shot> editorGallery()
{
    return {
        editorModeShot("editor-scenes", EditorMode::scenes),
        editorModeShot("editor-data", EditorMode::data),
        editorModeShot("editor-modes", EditorMode::modes),
        editorModeShot("editor-scenes-no-inspector", EditorMode::scenes, false),
        { "editor-scenes-canvas-by-tab", [] { return static_cast<QWidget*>(editorShotWindow()); }, editorCanvasByTab },
        { "editor-scenes-other-mode", [] { return static_cast<QWidget*>(editorShotWindow()); }, editorShowingOtherMode },
        { "editor-scenes-switcher-open", [] { return static_cast<QWidget*>(editorShotWindow()); }, editorWithSwitcherOpen },
        { "editor-customize-long-mode-name", [] { return static_cast<QWidget*>(editorShotWindow()); }, editorAskingToCustomize },
        { "editor-data-import-error-least-width", [] { return static_cast<QWidget*>(editorShotWindow()); }, editorImportErrorAtLeastWidth },
        editorMenuShot("editor-menu-file", 0),
        editorMenuShot("editor-menu-view", 2),
        editorMenuShot("editor-menu-modes", 3),
        editorMenuShot("editor-menu-modes-long-name", 3, longModeName().substr(0, 200)),
        { "editor-inspector-unbroken-mode-name", [] { return static_cast<QWidget*>(editorShotWindow()); }, editorInspectorWithUnbrokenModeName },
        { "editor-modes-unbroken-mode-name", [] { return static_cast<QWidget*>(editorShotWindow()); }, editorModesWithUnbrokenModeName },
        { "editor-data-mode-picker-long-name", [] { return static_cast<QWidget*>(editorShotWindow()); }, editorModePickerWithLongName },
        editorMenuShot("editor-menu-layer", 4),
        { "editor-menu-bar-with-the-keys", [] { return static_cast<QWidget*>(editorShotWindow()); }, editorMenuBarWithTheKeys },
        editorToolbarShot("editor-toolbar-scenes", EditorMode::scenes),
        editorToolbarShot("editor-toolbar-data", EditorMode::data),
        editorToolbarRingedShot("editor-toolbar-export-ringed", false),
        editorToolbarRingedShot("editor-toolbar-rulers-ringed", true),
    };
}

} // namespace

static const GalleryRegistration editorRegistration("editor", &editorGallery);

} // namespace tolvo::uishots
