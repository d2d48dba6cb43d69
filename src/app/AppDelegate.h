#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include <QPointer>

namespace tolvo {

class MCPServer;
class MCPSocketListener;
class ProjectWindow;

// The application's long-lived services: the assistant server and its socket listener, started
// when launching has finished and stopped when the application terminates; and the opening of
// the projects the desktop hands the application.
class AppDelegate {
public:
    AppDelegate();
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    void applicationDidFinishLaunching();
    void applicationWillTerminate();

    // Opens each project in a window of its own (a project already open comes to the front);
    // a project that cannot be read is reported and skipped. Returns the windows shown.
    std::vector<ProjectWindow*> openProjects(const std::vector<std::filesystem::path>& paths);

    MCPSocketListener& mcpListener() const { return *m_mcpListener; }

private:
    std::shared_ptr<MCPServer> m_server;
    std::unique_ptr<MCPSocketListener> m_mcpListener;
    std::vector<QPointer<ProjectWindow>> m_windows;
};

} // namespace tolvo
