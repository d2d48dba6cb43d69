#include "app/DocumentController.h"

#include "app/EditorCommands.h"
#include "app/ProjectWindow.h"
#include "app/RecentDocuments.h"
#include "app/SaveAsCheck.h"
#include "app/UnsavedProjects.h"
#include "ui/ShortcutCatalog.h"
#include "export/ui/SceneExportController.h"
#include "model/MockupDocument.h"
#include "persistence/DocumentHistory.h"
#include "persistence/TolvoFile.h"
#include "platform/localized/Localized.h"
#include "platform/logging/Logging.h"
#include "platform/document/UndoManager.h"
#include "platform/mainqueue/MainQueue.h"
#include "ui/Dialogs.h"
#include "ui/EditCommandTarget.h"
#include "ui/FieldUndo.h"
#include "ui/FocusedEdit.h"
#include "ui/PointerGesture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWindow>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace tolvo {

namespace fs = std::filesystem;

namespace {

fs::path canonicalOrAbsolute(const fs::path& path)
{
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(fs::absolute(path), error);
    if (error)
        canonical = fs::absolute(path).lexically_normal();
    if (canonical.filename().empty())
        canonical = canonical.parent_path();
    return canonical;
}

// The project window a widget is in, through the dialogs and popups it may sit in.
ProjectWindow* projectWindowOf(QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (auto* window = qobject_cast<ProjectWindow*>(widget))
            return window;
    }
    return nullptr;
}

QAction* makeAction(QObject* owner, const std::string& title, const QKeySequence& keys, Qt::ShortcutContext context)
{
    auto* action = new QAction(QString::fromStdString(title), owner);
    action->setShortcut(keys);
    action->setShortcutContext(context);
    return action;
}

// While a drag or a dialog that tries values edits the project, its history takes no step: the
// next value they write would undo the step, or they would write into what the project no longer
// shows.
bool historyIsBusy(const ProjectWindow* window)
{
    return PointerGesture::isUnderWay() || (window && window->history() && window->history()->isEditSessionOpen());
}

} // namespace

DocumentController::DocumentController(std::shared_ptr<Clock> clock, QObject* parent)
    : QObject(parent)
    , m_clock(std::move(clock))
    , m_quitHandler([] { QCoreApplication::quit(); })
{
    // Only project windows have menus, so the commands that make sense without one answer
    // anywhere in the application.
    m_new = makeAction(this, localized("New Project"), AppShortcuts::newProject, Qt::ApplicationShortcut);
    m_open = makeAction(this, localized("Open…"), AppShortcuts::openProject, Qt::ApplicationShortcut);
    m_close = makeAction(this, localized("Close"), AppShortcuts::close, Qt::WindowShortcut);
    m_save = makeAction(this, localized("Save"), AppShortcuts::save, Qt::WindowShortcut);
    m_saveAs = makeAction(this, localized("Save As…"), AppShortcuts::saveAs, Qt::WindowShortcut);
    m_quit = makeAction(this, localized("Quit"), AppShortcuts::quit, Qt::ApplicationShortcut);
    m_quit->setMenuRole(QAction::QuitRole);
    m_connectAI = makeAction(this, localized("Connect AI…"), QKeySequence(), Qt::WindowShortcut);

    connect(m_new, &QAction::triggered, this, [this] { newDocument(); });
    connect(m_open, &QAction::triggered, this, [this] { showOpenPanel(QApplication::activeWindow()); });
    connect(m_close, &QAction::triggered, this, [this] {
        if (ProjectWindow* window = currentDocument())
            window->close();
    });
    connect(m_save, &QAction::triggered, this, [this] {
        if (ProjectWindow* window = currentDocument())
            save(window);
    });
    connect(m_saveAs, &QAction::triggered, this, [this] {
        if (ProjectWindow* window = currentDocument())
            saveAs(window);
    });
    connect(m_quit, &QAction::triggered, this, &DocumentController::quit);
    makeEditActions();
    connect(m_connectAI, &QAction::triggered, this, [this] {
        if (ProjectWindow* window = currentDocument())
            window->toggleConnectAI(m_connectAI);
    });
    connect(qApp, &QApplication::focusWindowChanged, this, [this] {
        if (auto* window = qobject_cast<ProjectWindow*>(QApplication::activeWindow()))
            m_lastActive = window;
    });
}

DocumentController::~DocumentController()
{
    setDocumentHistoryCommands({});
    for (const QPointer<ProjectWindow>& window : m_windows) {
        if (window)
            window->setCloseGuard(nullptr);
    }
}

std::vector<ProjectWindow*> DocumentController::documents() const
{
    std::vector<ProjectWindow*> windows;
    for (const QPointer<ProjectWindow>& window : m_windows) {
        if (window)
            windows.push_back(window.data());
    }
    return windows;
}

ProjectWindow* DocumentController::currentDocument() const
{
    if (auto* window = qobject_cast<ProjectWindow*>(QApplication::activeWindow()); window && !window->isHidden())
        return window;
    if (m_lastActive && m_lastActive->isVisible())
        return m_lastActive.data();
    return nullptr;
}

ProjectWindow* DocumentController::adopt(ProjectWindow* window)
{
    QMenu* file = window->menuBar()->addMenu(QString::fromStdString(localized("&File")));
    file->addAction(m_new);
    file->addAction(m_open);
    window->commands().addFileItems(file, file->addSeparator());
    file->addAction(m_close);
    file->addAction(m_save);
    file->addAction(m_saveAs);
    file->addSeparator();
    file->addAction(window->commands().action(EditorAction::exportScenes));
    file->addSeparator();
    file->addAction(m_quit);
    addEditMenu(window);
    window->commands().addMenus(window->menuBar());
    if (m_menuExtender)
        m_menuExtender(window->menuBar());

    window->setCloseGuard([this, window] { return mayClose(window); });
    connect(window, &ProjectWindow::saveFailed, this, [this, window](const QString& reason) {
        showError(window, localized("The project “%@” couldn’t be saved.", window->projectName()), reason.toStdString());
    });
    connect(window, &ProjectWindow::closed, this, [this, window] {
        std::erase(m_approvedToClose, window);
        // Closed without saving (Don't Save): the kept copy goes with it. A copy that was saved
        // elsewhere is gone already.
        if (auto copy = m_unsavedCopies.find(window); copy != m_unsavedCopies.end()) {
            if (!m_hasQuit)
                UnsavedProjects::discard(copy->second);
            m_unsavedCopies.erase(copy);
        }
        std::erase_if(m_windows, [window](const QPointer<ProjectWindow>& open) { return open.isNull() || open == window; });
        emit documentClosed();
    });
    m_windows.emplace_back(window);
    window->show();
    window->raise();
    window->activateWindow();
    m_lastActive = window;
    emit documentOpened();
    return window;
}

void DocumentController::makeEditActions()
{
    m_undo = makeAction(this, localized("Undo"), AppShortcuts::undo, Qt::WindowShortcut);
    m_redo = makeAction(this, localized("Redo"), AppShortcuts::redo, Qt::WindowShortcut);
    m_cut = makeAction(this, localized("Cut"), AppShortcuts::cut, Qt::WindowShortcut);
    m_copy = makeAction(this, localized("Copy"), AppShortcuts::copy, Qt::WindowShortcut);
    m_paste = makeAction(this, localized("Paste"), AppShortcuts::paste, Qt::WindowShortcut);
    m_selectAll = makeAction(this, localized("Select All"), AppShortcuts::selectAll, Qt::WindowShortcut);
    connect(m_undo, &QAction::triggered, this, [this] { undoOrRedo(false); });
    connect(m_redo, &QAction::triggered, this, [this] { undoOrRedo(true); });
    // The menu of a field that writes as it is typed steps the project of the field's window.
    setDocumentHistoryCommands({
        [](QWidget* field, HistoryStep step) {
            const ProjectWindow* window = projectWindowOf(field);
            const UndoManager* undoManager = window ? window->undoManager().get() : nullptr;
            return undoManager && !historyIsBusy(window) && (step == HistoryStep::redo ? undoManager->canRedo() : undoManager->canUndo());
        },
        [this](QWidget* field, HistoryStep step) { undoOrRedo(step == HistoryStep::redo, field); },
    });
    const std::pair<QAction*, EditCommand> commands[] { { m_cut, EditCommand::cut }, { m_copy, EditCommand::copy },
        { m_paste, EditCommand::paste }, { m_selectAll, EditCommand::selectAll } };
    for (const auto& [action, command] : commands) {
        // Shortcuts stay live while the menu is closed; the command checks itself again.
        connect(action, &QAction::triggered, this, [command = command] { performEditCommand(QApplication::focusWidget(), command); });
    }
}

void DocumentController::addEditMenu(ProjectWindow* window)
{
    QMenu* edit = window->menuBar()->addMenu(QString::fromStdString(localized("&Edit")));
    edit->addAction(m_undo);
    edit->addAction(m_redo);
    edit->addSeparator();
    edit->addAction(m_cut);
    edit->addAction(m_copy);
    edit->addAction(m_paste);
    edit->addAction(m_selectAll);
    connect(edit, &QMenu::aboutToShow, this, &DocumentController::updateEditActions);
    // Enabled again once closed, so that their shortcuts reach whatever has the focus then.
    connect(edit, &QMenu::aboutToHide, this, [this] {
        for (QAction* action : { m_undo, m_redo, m_cut, m_copy, m_paste, m_selectAll })
            action->setEnabled(true);
    });
}

void DocumentController::updateEditActions()
{
    QWidget* focus = QApplication::focusWidget();
    m_cut->setEnabled(canPerformEditCommand(focus, EditCommand::cut));
    m_copy->setEnabled(canPerformEditCommand(focus, EditCommand::copy));
    m_paste->setEnabled(canPerformEditCommand(focus, EditCommand::paste));
    m_selectAll->setEnabled(canPerformEditCommand(focus, EditCommand::selectAll));
    // A focused field with typing not yet committed undoes that; past it, the document steps back.
    const ProjectWindow* window = currentDocument();
    const UndoManager* undoManager = window && !historyIsBusy(window) ? window->undoManager().get() : nullptr;
    m_undo->setEnabled(canStepFieldHistory(focus, HistoryStep::undo) || (undoManager && undoManager->canUndo()));
    m_redo->setEnabled(canStepFieldHistory(focus, HistoryStep::redo) || (undoManager && undoManager->canRedo()));
}

void DocumentController::undoOrRedo(bool redo, QWidget* field)
{
    const HistoryStep step = redo ? HistoryStep::redo : HistoryStep::undo;
    QWidget* at = field ? field : QApplication::focusWidget();
    if (stepFieldHistory(at, step))
        return;
    ProjectWindow* window = field ? projectWindowOf(field) : currentDocument();
    const std::shared_ptr<UndoManager> undoManager = window ? window->undoManager() : nullptr;
    if (window && window->history() && !historyIsBusy(window))
        window->history()->takeInPendingChange();
    if (!undoManager || historyIsBusy(window) || !(redo ? undoManager->canRedo() : undoManager->canUndo()))
        return;
    stepDocumentHistory(at, step, [&] { redo ? undoManager->redo() : undoManager->undo(); });
}

ProjectWindow* DocumentController::newDocument()
{
    auto* window = new ProjectWindow(std::make_shared<TolvoFile>(), m_clock);
    // The lowest number no open untitled project has: "Untitled", "Untitled 2", …
    std::vector<std::string> taken;
    for (ProjectWindow* open : documents()) {
        if (!open->file()->fileURL())
            taken.push_back(open->projectName());
    }
    std::string name = localized("Untitled");
    for (int number = 2; std::find(taken.begin(), taken.end(), name) != taken.end(); ++number)
        name = localized("Untitled %@", std::to_string(number));
    window->setUntitledName(name);
    return adopt(window);
}

ProjectWindow* DocumentController::openDocument(const fs::path& path)
{
    const fs::path canonical = canonicalOrAbsolute(path);
    for (ProjectWindow* window : documents()) {
        if (const auto file = window->file()->fileURL(); file && canonicalOrAbsolute(*file) == canonical) {
            window->show();
            window->raise();
            window->activateWindow();
            return window;
        }
    }
    ProjectWindow* window = ProjectWindow::open(canonical, m_clock);
    RecentDocuments::note(canonical);
    return adopt(window);
}

std::vector<ProjectWindow*> DocumentController::openDocuments(const std::vector<fs::path>& paths)
{
    std::vector<ProjectWindow*> shown;
    for (const fs::path& path : paths) {
        try {
            shown.push_back(openDocument(path));
        } catch (const std::exception& error) {
            qCWarning(tolvoDocumentLog, "Couldn't open %s: %s", path.c_str(), error.what());
            showError(QApplication::activeWindow(), localized("Couldn’t Open Project"), error.what());
            emit openFailed();
        }
    }
    return shown;
}

std::vector<ProjectWindow*> DocumentController::reopenUnsavedProjects()
{
    std::vector<ProjectWindow*> shown;
    for (const fs::path& copy : UnsavedProjects::list()) {
        try {
            auto file = std::make_shared<TolvoFile>(ReadConfiguration { FileWrapper::read(copy), copy });
            // Untitled again: the copy is no place to save to, and Save asks where.
            file->setFileURL(std::nullopt);
            auto* window = new ProjectWindow(std::move(file), m_clock);
            window->setUntitledName(copy.stem().string());
            window->setEdited(true);
            m_unsavedCopies[window] = copy;
            shown.push_back(adopt(window));
        } catch (const std::exception& error) {
            qCWarning(tolvoDocumentLog, "Couldn't reopen the unsaved project %s: %s", copy.c_str(), error.what());
        }
    }
    return shown;
}

void DocumentController::showOpenPanel(QWidget* parent)
{
    QPointer<QWidget> guard(parent);
    Dialogs::shared().chooseFolder(parent, QString::fromStdString(localized("Open Project")), QString::fromStdString(localized("Open")), {}, [this, guard](std::optional<QString> path) {
        if (path)
            openDocuments({ fs::path(QFile::encodeName(*path).toStdString()) });
    });
}

void DocumentController::showError(QWidget* parent, const std::string& text, const std::string& reason)
{
    MessageRequest request;
    request.text = QString::fromStdString(text);
    request.informativeText = QString::fromStdString(reason);
    Dialogs::shared().showMessage(parent, request, [](MessageAnswer) {});
}

void DocumentController::save(ProjectWindow* window)
{
    if (window->needsSaveAs()) {
        saveAs(window);
        return;
    }
    if (const std::optional<std::string> error = window->save())
        showError(window, localized("The project “%@” couldn’t be saved.", window->projectName()), *error);
}

void DocumentController::saveAs(ProjectWindow* window, std::function<void(bool)> done)
{
    if (!done)
        done = [](bool) {};
    QPointer<ProjectWindow> guard(window);
    const fs::path folder = window->file()->fileURL() ? window->file()->fileURL()->parent_path() : fs::path(QFile::encodeName(QDir::homePath()).toStdString());
    const QString suggested = QFile::decodeName(QByteArray::fromStdString((folder / (window->projectName() + ".tolvo")).native()));
    Dialogs::shared().saveFile(window, QString::fromStdString(localized("Save As")), suggested,
        QString::fromStdString(localized("Tolvo Project (*.tolvo)")), QString(), [this, guard, done](std::optional<QString> chosen) {
            if (!guard || !chosen || chosen->isEmpty()) {
                done(false);
                return;
            }
            ProjectWindow* window = guard.data();
            const fs::path path = canonicalOrAbsolute(withProjectExtension(fs::path(QFile::encodeName(*chosen).toStdString())));
            std::vector<fs::path> others;
            for (ProjectWindow* open : documents()) {
                if (open != window && open->file()->fileURL())
                    others.push_back(*open->file()->fileURL());
            }
            const std::optional<fs::path> own = window->file()->fileURL();
            const std::string name = path.filename().string();
            switch (checkSaveAsDestination(path, own ? &*own : nullptr, others)) {
            case SaveAsVerdict::write:
                writeSaveAs(window, path, done);
                return;
            case SaveAsVerdict::askToReplace: {
                MessageRequest request;
                request.text = QString::fromStdString(localized("“%@” already exists. Do you want to replace it?", name));
                request.informativeText = QString::fromStdString(localized("The project there is replaced by this one."));
                request.buttons = { { QString::fromStdString(localized("Replace")), MessageButton::Role::destructive },
                    { QString::fromStdString(localized("Cancel")), MessageButton::Role::cancel } };
                Dialogs::shared().showMessage(window, request, [this, guard, path, done](MessageAnswer answer) {
                    if (guard && answer.button == 0)
                        writeSaveAs(guard.data(), path, done);
                    else
                        done(false);
                });
                return;
            }
            case SaveAsVerdict::notAProject:
                showError(window, localized("“%@” already exists and isn’t a Tolvo project.", name), localized("Choose another name."));
                break;
            case SaveAsVerdict::openElsewhere:
                showError(window, localized("“%@” is open in another window.", name), localized("Close it first, or choose another name."));
                break;
            case SaveAsVerdict::insideProject:
                showError(window, localized("A project can’t be saved inside another project."), localized("Choose another folder."));
                break;
            }
            done(false);
        });
}

void DocumentController::writeSaveAs(ProjectWindow* window, const fs::path& path, std::function<void(bool)> done)
{
    if (const std::optional<std::string> error = window->saveAs(path)) {
        showError(window, localized("The project “%@” couldn’t be saved.", window->projectName()), *error);
        done(false);
        return;
    }
    // Saved elsewhere: a copy kept from an earlier run is no longer needed.
    if (auto copy = m_unsavedCopies.find(window); copy != m_unsavedCopies.end()) {
        UnsavedProjects::discard(copy->second);
        m_unsavedCopies.erase(copy);
    }
    done(true);
}

void DocumentController::finishEditing(ProjectWindow* window)
{
    endFocusedEdit(*window);
    // What the edit committed counts as edited, and is saved, now rather than on the next turn.
    window->file()->takeInPendingChange();
}

bool DocumentController::mayClose(ProjectWindow* window)
{
    if (std::find(m_approvedToClose.begin(), m_approvedToClose.end(), window) != m_approvedToClose.end())
        return true;
    // Told to end: what could be kept was kept, and Qt's quit closes the windows without asking.
    if (m_hasQuit)
        return true;
    finishEditing(window);
    if (!window->isEdited())
        return true;
    if (window->needsSaveAs()) {
        askToSaveBeforeClosing(window, std::nullopt);
        return false;
    }
    // A save that fails asks what to do with the edits, with the reason; the window stays open
    // until the user has chosen.
    if (const std::optional<std::string> error = window->save()) {
        askToSaveBeforeClosing(window, error);
        return false;
    }
    return true;
}

void DocumentController::askToSaveBeforeClosing(ProjectWindow* window, const std::optional<std::string>& saveFailure)
{
    QPointer<ProjectWindow> guard(window);
    MessageRequest request;
    // A project whose save failed can only go elsewhere, and says why.
    request.text = QString::fromStdString(saveFailure ? localized("The project “%@” couldn’t be saved.", window->projectName())
                                                      : localized("Do you want to save the changes to “%@”?", window->projectName()));
    request.informativeText = QString::fromStdString(saveFailure ? *saveFailure : localized("Your changes will be lost if you don’t save them."));
    request.buttons = { { QString::fromStdString(saveFailure ? localized("Save As…") : localized("Save")), MessageButton::Role::normal },
        { QString::fromStdString(localized("Don’t Save")), MessageButton::Role::destructive },
        { QString::fromStdString(localized("Cancel")), MessageButton::Role::cancel } };
    Dialogs::shared().showMessage(window, request, [this, guard](MessageAnswer answer) {
        if (!guard)
            return;
        auto closeNow = [this, guard] {
            if (!guard)
                return;
            m_approvedToClose.push_back(guard.data());
            guard->close();
            if (m_quitting)
                MainQueue::post([this] { continueQuit(); });
        };
        if (answer.button == 0) {
            saveAs(guard.data(), [this, closeNow](bool saved) {
                if (saved)
                    closeNow();
                else
                    m_quitting = false;
            });
        } else if (answer.button == 1) {
            closeNow();
        } else {
            m_quitting = false;
        }
    });
}

void DocumentController::quit()
{
    m_quitting = true;
    continueQuit();
}

void DocumentController::continueQuit()
{
    if (!m_quitting)
        return;
    for (ProjectWindow* window : documents()) {
        // A window that stays open is asking the user, or its save failed and said why.
        if (!window->close())
            return;
    }
    m_quitting = false;
    m_hasQuit = true;
    m_quitHandler();
}

void DocumentController::saveAllAndQuit()
{
    for (ProjectWindow* window : documents()) {
        finishEditing(window);
        if (!window->isEdited())
            continue;
        if (!window->needsSaveAs()) {
            const std::optional<std::string> error = window->save();
            if (!error)
                continue;
            qCWarning(tolvoDocumentLog, "Couldn't save %s before quitting: %s", window->projectName().c_str(), error->c_str());
        }
        // Nowhere to save it, or its save failed: it waits for the next launch.
        const auto copy = m_unsavedCopies.find(window);
        try {
            const fs::path kept = UnsavedProjects::keep(*window->file(), window->projectName(), copy != m_unsavedCopies.end() ? &copy->second : nullptr);
            // A second signal writes over the same copy.
            m_unsavedCopies[window] = kept;
            qCInfo(tolvoDocumentLog, "Kept the unsaved project %s in %s", window->projectName().c_str(), kept.c_str());
        } catch (const std::exception& error) {
            qCWarning(tolvoDocumentLog, "Couldn't keep the unsaved project %s: %s", window->projectName().c_str(), error.what());
        }
    }
    m_hasQuit = true;
    m_quitHandler();
}

} // namespace tolvo
