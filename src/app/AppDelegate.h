#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/update/UpdateController.h"

#include <QPointer>

class QAction;

namespace tolvo {

class DocumentController;
class MCPServer;
class MCPSocketListener;
class AppUpdater;
class ProjectWindow;
class ShortcutsWindow;
class WelcomeWindow;

// The application's long-lived services: the assistant server and its socket listener, started
// when launching has finished and stopped when the application terminates; and the opening of
// the projects the desktop hands the application.
class AppDelegate {
public:
    explicit AppDelegate(std::shared_ptr<Clock> clock = Clock::steady(), std::unique_ptr<UpdateController> updates = UpdateController::platform());
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    void applicationDidFinishLaunching();
    void applicationWillTerminate();

    // Opens each project in a window of its own (a project already open comes to the front);
    // a project that cannot be read is reported and skipped. Returns the windows shown.
    std::vector<ProjectWindow*> openProjects(const std::vector<std::filesystem::path>& paths);

    // Shows the welcome window, or brings it forward.
    WelcomeWindow* showWelcomeWindow();
    WelcomeWindow* welcomeWindow() const;
    // Shows the keyboard shortcuts window, or brings it forward.
    ShortcutsWindow* showShortcutsWindow();
    ShortcutsWindow* shortcutsWindow() const;
    AppUpdater& updater() const { return *m_updater; }

    // A second start without projects: the welcome window when no window shows, else the last
    // active window comes forward.
    void reopen();
    // Runs once a welcome or project window really closed, on the next turn of the event loop.
    void handleWindowClosed(bool wasWelcome);

    MCPSocketListener& mcpListener() const { return *m_mcpListener; }
    DocumentController& documentController() const { return *m_documents; }

private:
    std::shared_ptr<MCPServer> m_server;
    std::unique_ptr<MCPSocketListener> m_mcpListener;
    std::unique_ptr<DocumentController> m_documents;
    std::unique_ptr<AppUpdater> m_updater;
    QPointer<WelcomeWindow> m_welcome;
    QPointer<ShortcutsWindow> m_shortcuts;
    QAction* m_showWelcome = nullptr;
    QAction* m_showShortcuts = nullptr;
    QAction* m_about = nullptr;
};

} // namespace tolvo
