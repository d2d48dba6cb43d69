#pragma once

#include "platform/clock/Clock.h"

#include <QObject>
#include <QPointer>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QMenuBar;
class QWidget;

namespace tolvo {

class ProjectWindow;

// The open projects, one window each (a project is known by its package's canonical path), and
// the File menu's commands over them: New Project, Open…, Close, Save, Save As…, Export Scenes…
// and Quit, one shared action each, in every project window's menu (Export Scenes… is each
// window's own, as are the items the window's EditorCommands add). The Edit menu's Undo and Redo
// act on the current project's history (or the focused text field's own), Cut, Copy, Paste and
// Select All on the focus widget (see EditCommandTarget).
class DocumentController : public QObject {
    Q_OBJECT

public:
    explicit DocumentController(std::shared_ptr<Clock> clock = Clock::steady(), QObject* parent = nullptr);
    ~DocumentController() override;

    // A new untitled project in a window of its own, shown.
    ProjectWindow* newDocument();
    // The window of the project at `path`, opened or brought to the front. Throws what reading
    // the package throws.
    ProjectWindow* openDocument(const std::filesystem::path& path);
    // Opens each project; one that cannot be read is reported in an alert and skipped.
    std::vector<ProjectWindow*> openDocuments(const std::vector<std::filesystem::path>& paths);
    // Opens again, each as an untitled project holding its edits, the projects an earlier run
    // kept when it was ended from outside before they could be saved.
    std::vector<ProjectWindow*> reopenUnsavedProjects();
    // Asks for a project folder and opens it.
    void showOpenPanel(QWidget* parent);

    // The open projects' windows, in the order they were opened.
    std::vector<ProjectWindow*> documents() const;
    // The project window the commands act on: the active one, else the last active.
    ProjectWindow* currentDocument() const;

    // Saves at once; a project without a file it may be saved over asks where.
    void save(ProjectWindow* window);
    // Asks where to save the project, checks the place, and saves it there. `done` hears
    // whether it was saved.
    void saveAs(ProjectWindow* window, std::function<void(bool)> done = {});
    // Closes every window (saving, or asking for an untitled project or one whose save failed),
    // then quits; a Cancel stops the quit.
    void quit();
    // Quits without asking (the session ends, a signal): ends each window's edit in progress,
    // saves every project with a file, and keeps each edited project that has none, or whose
    // save failed, in UnsavedProjects.
    void saveAllAndQuit();
    // True once the application was told to end.
    bool hasQuit() const { return m_hasQuit; }
    // What ends the application; QCoreApplication::quit unless a test sets another.
    void setQuitHandler(std::function<void()> handler) { m_quitHandler = std::move(handler); }

    QAction* newAction() const { return m_new; }
    QAction* openAction() const { return m_open; }
    QAction* closeAction() const { return m_close; }
    QAction* saveAction() const { return m_save; }
    QAction* saveAsAction() const { return m_saveAs; }
    QAction* quitAction() const { return m_quit; }
    QAction* undoAction() const { return m_undo; }
    QAction* redoAction() const { return m_redo; }
    QAction* cutAction() const { return m_cut; }
    QAction* copyAction() const { return m_copy; }
    QAction* pasteAction() const { return m_paste; }
    QAction* selectAllAction() const { return m_selectAll; }
    // Enables each Edit item as the focus widget and the current project allow.
    void updateEditActions();
    // Help › Connect AI…: how to connect an assistant to the current project's window.
    QAction* connectAIAction() const { return m_connectAI; }

    // Adds the application's other menus to each new project window's menu bar.
    void setMenuExtender(std::function<void(QMenuBar*)> extender) { m_menuExtender = std::move(extender); }

signals:
    void documentOpened();
    // A project window closed for good.
    void documentClosed();
    // A project could not be opened; the user has been told why.
    void openFailed();

private:
    ProjectWindow* adopt(ProjectWindow* window);
    // Ends the window's edit in progress as clicking elsewhere would, before looking for changes.
    void finishEditing(ProjectWindow* window);
    bool mayClose(ProjectWindow* window);
    void askToSaveBeforeClosing(ProjectWindow* window, const std::optional<std::string>& saveFailure);
    void writeSaveAs(ProjectWindow* window, const std::filesystem::path& path, std::function<void(bool)> done);
    void continueQuit();
    void showError(QWidget* parent, const std::string& text, const std::string& reason);
    void makeEditActions();
    void addEditMenu(ProjectWindow* window);
    // Steps the focused field's own typing, or else the project of `field`'s window (a field's
    // menu) or of the active window (the keys and the Edit menu).
    void undoOrRedo(bool redo, QWidget* field = nullptr);

    std::shared_ptr<Clock> m_clock;
    std::vector<QPointer<ProjectWindow>> m_windows;
    QPointer<ProjectWindow> m_lastActive;
    std::vector<ProjectWindow*> m_approvedToClose;
    // The copies in UnsavedProjects of the projects reopened from there.
    std::map<ProjectWindow*, std::filesystem::path> m_unsavedCopies;
    bool m_quitting = false;
    bool m_hasQuit = false;
    std::function<void()> m_quitHandler;
    std::function<void(QMenuBar*)> m_menuExtender;
    QAction* m_new;
    QAction* m_open;
    QAction* m_close;
    QAction* m_save;
    QAction* m_saveAs;
    QAction* m_quit;
    QAction* m_undo;
    QAction* m_redo;
    QAction* m_cut;
    QAction* m_copy;
    QAction* m_paste;
    QAction* m_selectAll;
    QAction* m_connectAI;
};

} // namespace tolvo
