/*
 * Builds the window around one project file and ties its document to the editor, the commands,
 * saving and the registry of open projects. A change in the document comes through the file's
 * change handler to documentChanged, which starts a timer; the timer leads through autosave and
 * save to saveAs, where the file is written and the title, the edited mark and the recent list
 * follow the outcome. The first show calls appear, which starts link sync, the undo history and
 * the registration; an accepted close or the destructor calls disappear. Panes hold references to
 * the camera and the document, so the order of building and of teardown matters.
 */
#include "app/ProjectWindow.h"

#include "app/EditorCommands.h"
#include "app/EditorToolbar.h"
#include "app/EditorView.h"
#include "app/RecentDocuments.h"
#include "app/SaveFailure.h"
#include "canvas/CanvasCamera.h"
#include "canvas/CanvasPreferences.h"
#include "canvas/CanvasView.h"
#include "dataui/AddModeAlert.h"
#include "dataui/CollectionEditorView.h"
#include "dataui/CollectionListView.h"
#include "dataui/DataInspectorView.h"
#include "dataui/ForkConfirmation.h"
#include "dataui/ModeInspectorView.h"
#include "dataui/ModeListView.h"
#include "dataui/ModeSwitcher.h"
#include "dataui/NewCollectionSheet.h"
#include "export/ui/MCPConnectView.h"
#include "export/ui/ExportSheetHost.h"
#include "export/ui/SceneExportController.h"
#include "inspector/InspectorView.h"
#include "mcp/MCPDocumentRegistry.h"
#include "model/MockupDocument.h"
#include "persistence/DocumentHistory.h"
#include "persistence/TolvoFile.h"
#include "platform/document/UndoManager.h"
#include "platform/localized/Localized.h"
#include "platform/logging/Logging.h"
#include "platform/mainqueue/MainQueue.h"
#include "sidebar/SidebarBottomBar.h"
#include "sidebar/SidebarView.h"
#include "ui/Dialogs.h"
#include "ui/PanelTabs.h"
#include "ui/PanelText.h"
#include "ui/Popover.h"
#include "ui/WindowFocus.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

namespace tolvo {

namespace {

// Shows a window-modal alert with its one "OK", from a posted task so it never opens inside an
// event handler that is still running.
void showAlert(QWidget* window, const std::string& title, const std::string& message)
{
    // The window may be deleted before the task runs; the QPointer is then null and the alert is
    // dropped.
    MainQueue::post([window = QPointer<QWidget>(window), title, message] {
        if (!window)
            return;
        MessageRequest request;
        request.text = QString::fromStdString(title);
        request.informativeText = QString::fromStdString(message);
        request.buttons = { { localizedText("OK"), MessageButton::Role::cancel } };
        Dialogs::shared().showMessage(window, request, [](MessageAnswer) {});
    });
}

// The window's sidebar: its tabs show and set the editor's mode, its new-collection buttons ask
// the editor for the sheet, and the data and modes tabs hold the collection and mode lists.
SidebarView* makeSidebar(MockupDocument& document, SceneExportController& exporter, EditorView& editor)
{
    auto* sidebar = new SidebarView(document, exporter, editor.mode());
    // The callbacks hold the editor through a QPointer, so a click that comes after the editor has
    // gone does nothing.
    sidebar->onModeChange = [editor = QPointer<EditorView>(&editor)](EditorMode mode) {
        if (editor)
            editor->setMode(mode);
    };
    sidebar->onNewCollection = [editor = QPointer<EditorView>(&editor)] {
        if (editor)
            editor->requestNewCollection();
    };
    // The way back: a mode set elsewhere in the editor also reaches the sidebar's tabs.
    QObject::connect(&editor, &EditorView::modeChanged, sidebar, &SidebarView::setMode);
    auto* addMode = new AddModeAlert(document, sidebar->bottomBar());
    sidebar->bottomBar()->presentAddMode = [addMode](std::function<void()> closed) {
        // Set anew for each opening and before the alert is presented, so that closing it reports
        // to the caller of this time.
        addMode->onClosed = std::move(closed);
        // Opened from a posted task, not inside the button's click.
        QTimer::singleShot(0, addMode, [addMode] { addMode->present(); });
    };
    sidebar->setListFactory(EditorMode::modes, [](SidebarView& host) { return new ModeListView(host.document()); });
    sidebar->setListFactory(EditorMode::data, [](SidebarView& host) {
        auto* list = new CollectionListView(host.document());
        // Goes through the sidebar's own callback, looked up at the moment of use, so the list and
        // the sidebar's button ask the editor in the same way.
        list->onNewCollection = [&host] {
            if (host.onNewCollection)
                host.onNewCollection();
        };
        list->onDelete = [&host](const DataCollection& collection) { host.deleteCollection(collection); };
        return list;
    });
    return sidebar;
}

} // namespace

std::optional<std::string> ProjectWindow::fileURLString() const
{
    if (auto path = m_file->fileURL())
        return path->string();
    return std::nullopt;
}

// The document is taken from m_file, not from `file`, which has been moved from by then. This
// relies on m_file being declared before m_document, since members are set in the order of their
// declaration.
ProjectWindow::ProjectWindow(std::shared_ptr<TolvoFile> file, std::shared_ptr<Clock> clock, QWidget* parent)
    : QMainWindow(parent)
    , m_file(std::move(file))
    , m_clock(std::move(clock))
    , m_document(m_file->document())
    , m_undoManager(std::make_shared<UndoManager>())
    , m_camera(std::make_unique<CanvasCamera>())
{
    // An accepted close frees the window, so nobody may use a plain pointer to it after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // Set before updateTitle, which reads it for a project without a file.
    m_untitledName = localized("Untitled");
    updateTitle();
    resize(1400, 900);

    // The editor comes first, because the commands, the toolbar and the sidebar below are all
    // built on it.
    m_editor = new EditorView(*m_document, *m_camera);
    m_canvas = m_editor->canvas();
    setCentralWidget(m_editor);
    // Made before the sheets' host, so that as children they go first: a running export stops.
    m_exportController = new SceneExportController(this);
    m_exportController->window = this;
    m_exportSheets = new ExportSheetHost(*m_exportController, m_document, this);
    m_forkConfirmation = new ForkConfirmation(m_document, this);
    m_commands = new EditorCommands(m_document, *m_editor, *m_camera, *m_exportController, CanvasPreferences::shared(), this);
    m_toolbar = new EditorToolbar(*m_commands, *m_editor, *m_camera, this);
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    // No menu item is passed here, so when the toolbar's button is hidden the popover falls back
    // to the top of the content.
    connect(m_commands->action(EditorAction::connectAI), &QAction::triggered, this, [this] { toggleConnectAI(); });
    m_editor->setInspector(EditorMode::scenes, new InspectorView(m_document));
    m_editor->setInspector(EditorMode::data, new DataInspectorView(*m_document));
    m_toolbar->setModeSwitcher(new ModeSwitcher(*m_document));
    m_editor->setInspector(EditorMode::modes, new ModeInspectorView(*m_document));
    m_editor->setSidebar(makeSidebar(*m_document, *m_exportController, *m_editor));
    connect(m_editor, &EditorView::newCollectionRequested, this, [this] { NewCollectionSheet::present(m_document, this); });
    m_editor->setCollectionEditor(new CollectionEditorView(*m_document, [editor = m_editor] { editor->requestNewCollection(); }));
    // Changes reach documentChanged only from here on. The handler holds a plain `this`, and the
    // file is shared and may outlive the window, so the destructor has to take the handler off
    // again.
    m_file->setChangeHandler([this] { documentChanged(); });

    m_focus = new WindowFocus(this, [editor = QPointer<EditorView>(m_editor)] { return editor ? editor->workArea() : nullptr; });
    // A function rather than a fixed list, so the sidebar and the list it holds are looked up at
    // each call.
    m_focus->setTabRegions([this] {
        // The sidebar in reading order too: its tabs, its list, its bar.
        std::vector<QWidget*> regions { m_toolbar };
        if (auto* sidebar = qobject_cast<SidebarView*>(m_editor->sidebar()))
            regions.insert(regions.end(), { static_cast<QWidget*>(sidebar->tabs()), sidebar->list(), sidebar->bottomBar() });
        regions.insert(regions.end(), { m_editor->sidebarColumn(), m_editor->detailColumn(), m_editor->inspectorColumn() });
        return regions;
    });
    m_focus->focusWorkArea();
}

ProjectWindow::~ProjectWindow()
{
    // The panes go next; where their keys would go no longer matters.
    delete m_focus;
    // focusNextPrevChild tests this pointer and may still be called while the panes are being
    // deleted.
    m_focus = nullptr;
    // The commands, the canvas and the panes watch the camera and the document: they go first.
    delete m_toolbar;
    // The toolbar was built on the commands and the commands on the editor, so they go in the
    // reverse order. Left to the base class, these children would be deleted only after m_camera,
    // which is a member, had already gone.
    delete m_commands;
    delete m_editor;
    m_file->setChangeHandler(nullptr);
    // For a window deleted without a close; after an accepted close this does nothing.
    disappear();
}

// The package is read before the window is made, so a read that throws leaves no window behind.
// The window has no parent: it frees itself when closed, and until then belongs to the caller.
ProjectWindow* ProjectWindow::open(const std::filesystem::path& path, std::shared_ptr<Clock> clock)
{
    auto file = std::make_shared<TolvoFile>(ReadConfiguration { FileWrapper::read(path), path });
    return new ProjectWindow(std::move(file), std::move(clock));
}

std::string ProjectWindow::projectName() const
{
    return m_file->fileURL() ? displayName(m_file->fileURL()) : m_untitledName;
}

void ProjectWindow::setUntitledName(std::string name)
{
    m_untitledName = std::move(name);
    updateTitle();
}

// The title is put together from the project's name and m_saveFailure, so a change to either needs
// a call here. The edited mark needs none, since setEdited switches it through setWindowModified.
void ProjectWindow::updateTitle()
{
    // Qt draws the modified marker where the title holds "[*]".
    QString title = QString::fromStdString(projectName());
    title.replace("[*]", "[[*]]");
    title += "[*]";
    if (m_saveFailure)
        title += QString::fromStdString(" — " + localized("Not Saved"));
    setWindowTitle(title);
}

// Checked by both documentChanged and autosave, so a project without a file, or one whose file
// must not be overwritten, isn't written without being asked for.
bool ProjectWindow::needsSaveAs() const { return !m_file->fileURL() || m_file->isSavingInPlaceHeldBack(); }

void ProjectWindow::setEdited(bool edited)
{
    m_edited = edited;
    setWindowModified(edited);
}

// The project is marked as edited even when it can't be saved in place, so the title shows it.
// Otherwise the old timer is replaced: with a delay of 2 seconds, changes at 0, 1 and 2.5 seconds
// lead to one save at 4.5.
void ProjectWindow::documentChanged()
{
    setEdited(true);
    if (needsSaveAs())
        return;
    // Each change starts the wait again, so a burst of edits is saved once it has settled.
    m_autosave = m_clock->schedule(autosaveDelay, [this] { autosave(); });
}

void ProjectWindow::autosave()
{
    m_autosave.reset();
    // Checked again because the state may have changed during the wait, for example through
    // setEdited(false) from outside.
    if (!m_edited || needsSaveAs())
        return;
    // A save that keeps failing for the same reason is told once.
    const std::optional<std::string> told = m_saveFailure;
    // `told` is a copy because save overwrites m_saveFailure. The same reason twice in a row is
    // emitted once; a save that succeeds clears it, so the reason is told again if it comes back
    // later. After a failure, the next change starts the next try.
    if (const std::optional<std::string> error = save(); error && error != told)
        emit saveFailed(QString::fromStdString(*error));
}

std::string ProjectWindow::displayName(const std::optional<std::filesystem::path>& fileURL)
{
    if (!fileURL)
        return localized("Untitled");
    std::filesystem::path path = *fileURL;
    // A path with a slash at its end has an empty filename: "/home/Shop.pkg/" becomes
    // "/home/Shop.pkg" and then "Shop". Only the last extension goes, so "Shop.v2.pkg" gives
    // "Shop.v2".
    if (path.filename().empty())
        path = path.parent_path();
    return path.stem().string();
}

void ProjectWindow::toggleConnectAI(QAction* item)
{
    // The QPointer turns null once the popover is deleted, so an old one can't be closed by
    // mistake.
    if (m_connectAI && m_connectAI->isVisible()) {
        m_connectAI->close();
        return;
    }
    // The popover hangs from the toolbar's button; with the toolbar hidden, from the title of
    // the menu it was chosen from.
    if (QWidget* button = m_toolbar->connectAIButton(); button->isVisible()) {
        m_connectAI = showMCPConnectPopover(button);
        return;
    }
    // Stays invalid until a title is found, which the check below uses to choose the fallback.
    QRect target;
    // A native menu bar is drawn outside the window and has no title positions to use here. Only
    // items directly in a menu are found; one in a submenu leads to the fallback.
    if (item && !menuBar()->isNativeMenuBar()) {
        for (QAction* title : menuBar()->actions()) {
            if (title->menu() && title->menu()->actions().contains(item))
                target = menuBar()->actionGeometry(title);
        }
    }
    if (target.isValid()) {
        target.moveTopLeft(menuBar()->mapToGlobal(target.topLeft()));
    } else {
        // A single point at the top middle: content 1400 wide gives x = 700.
        const QWidget* content = centralWidget() ? centralWidget() : this;
        target = QRect(content->mapToGlobal(QPoint(content->width() / 2, 0)), QSize(1, 1));
    }
    m_connectAI = showMCPConnectPopover(this, target);
}

Popover* ProjectWindow::connectAIPopover() const { return m_connectAI.data(); }

void ProjectWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Show events come again, for example after hiding, but the registration and the alert about a
    // failed read belong to the first one only.
    if (!m_appeared) {
        m_appeared = true;
        appear();
    }
}

void ProjectWindow::closeEvent(QCloseEvent* event)
{
    // The guard is asked before anything is undone, so a refused close leaves the window
    // registered and its autosave running.
    if (m_closeGuard && !m_closeGuard()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    if (event->isAccepted()) {
        // The waiting autosave is dropped, so a guard that wants the last edits kept has to save
        // them before it returns true.
        m_autosave.reset();
        disappear();
        emit closed();
    }
}

void ProjectWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // This event comes both when the window becomes active and when it stops being so, hence the
    // second test. The third keeps a document that isn't in the registry from being marked.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_registered)
        MCPDocumentRegistry::shared().markActive(*m_document);
}

bool ProjectWindow::focusNextPrevChild(bool next)
{
    // m_focus is null while the window is being built or torn down; Qt's own order applies then,
    // and also when m_focus doesn't handle the key.
    return (m_focus && m_focus->focusNextPrevChild(next)) || QMainWindow::focusNextPrevChild(next);
}

void ProjectWindow::appear()
{
    m_document->startLinkSync();
    ensureHistory();
    MCPDocumentRegistry::shared().registerDocument(m_document, fileURLString());
    m_registered = true;
    // A window that was activated before it was registered was passed over by changeEvent, so this
    // makes up for it.
    if (isActiveWindow())
        MCPDocumentRegistry::shared().markActive(*m_document);
    if (const auto& error = m_file->loadError())
        showAlert(this, localized("This project couldn’t be read"), *error);
}

// Called from both closeEvent and the destructor; the flag lets only the first call reach the
// registry.
void ProjectWindow::disappear()
{
    if (!m_registered)
        return;
    m_registered = false;
    MCPDocumentRegistry::shared().unregisterDocument(*m_document);
}

void ProjectWindow::ensureHistory()
{
    // Made once and then kept, so a further call doesn't throw away the undo steps.
    if (!m_history)
        m_history = std::make_unique<DocumentHistory>(m_document, m_undoManager);
}

void ProjectWindow::fileURLChanged()
{
    updateTitle();
    // Gives the registry the same document with its new path. Before the first show only the title
    // changes, and appear later registers whatever path the file has then.
    if (m_registered)
        MCPDocumentRegistry::shared().registerDocument(m_document, fileURLString());
}

// The two refusals here return a reason without setting m_saveFailure, so the title doesn't
// change. Autosave doesn't meet them, because needsSaveAs tests the same two conditions first.
std::optional<std::string> ProjectWindow::save()
{
    const std::optional<std::filesystem::path> path = m_file->fileURL();
    if (!path)
        return localized("The project has no file to save to yet.");
    if (m_file->isSavingInPlaceHeldBack())
        return localized("This project couldn’t be read, so it isn’t saved over its file. Use Save As to keep it.");
    return saveAs(*path);
}

std::optional<std::string> ProjectWindow::saveAs(const std::filesystem::path& path)
{
    // Compared before saving, because afterwards the file may already have the new path. A project
    // without a file differs from any path, so its first save counts as a move.
    const bool moves = m_file->fileURL() != path;
    try {
        m_file->save(path);
    } catch (const std::exception& error) {
        qCWarning(tolvoDocumentLog, "Couldn't save %s: %s", path.c_str(), error.what());
        // The project stays marked as edited, and the reason is kept for the title and for
        // autosave's comparison.
        m_saveFailure = describeSaveFailure(error, path);
        updateTitle();
        return m_saveFailure;
    }
    // What the waiting autosave would have written is now in the file, so the timer goes.
    m_autosave.reset();
    setEdited(false);
    if (m_saveFailure) {
        m_saveFailure.reset();
        updateTitle();
    }
    if (moves)
        fileURLChanged();
    // Reached only after a save that worked, so a path that failed isn't added to the recent list.
    RecentDocuments::note(path);
    return std::nullopt;
}

} // namespace tolvo
