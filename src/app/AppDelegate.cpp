#include "app/AppDelegate.h"

#include "app/ProjectWindow.h"
#include "mcp/MCPServer.h"
#include "mcp/MCPSocketListener.h"
#include "mcp/MCPTool.h"
#include "mcp/MCPTools.h"
#include "persistence/TolvoFile.h"
#include "platform/localized/Localized.h"
#include "platform/logging/Logging.h"
#include "ui/WindowTheme.h"

#include <QMessageBox>

#include <algorithm>

namespace tolvo {

namespace {

bool isSameProject(const std::optional<std::filesystem::path>& a, const std::filesystem::path& b)
{
    if (!a)
        return false;
    std::error_code error;
    return *a == b || std::filesystem::equivalent(*a, b, error);
}

} // namespace

AppDelegate::AppDelegate()
    : m_server(std::make_shared<MCPServer>(MCPTools::all()))
    , m_mcpListener(std::make_unique<MCPSocketListener>(m_server))
{
}

AppDelegate::~AppDelegate() { applicationWillTerminate(); }

void AppDelegate::applicationDidFinishLaunching()
{
    m_mcpListener->start();
    WindowTheme::install();
}

void AppDelegate::applicationWillTerminate() { m_mcpListener->stop(); }

std::vector<ProjectWindow*> AppDelegate::openProjects(const std::vector<std::filesystem::path>& paths)
{
    std::erase_if(m_windows, [](const QPointer<ProjectWindow>& window) { return window.isNull(); });
    std::vector<ProjectWindow*> shown;
    for (const std::filesystem::path& path : paths) {
        auto open = std::find_if(m_windows.begin(), m_windows.end(), [&](const QPointer<ProjectWindow>& window) {
            return isSameProject(window->file()->fileURL(), path);
        });
        ProjectWindow* window = open != m_windows.end() ? open->data() : nullptr;
        if (!window) {
            try {
                window = ProjectWindow::open(path);
            } catch (const std::exception& error) {
                qCWarning(tolvoDocumentLog, "Couldn't open %s: %s", path.c_str(), error.what());
                const std::string title = localized("The project “%@” couldn’t be opened.", ProjectWindow::displayName(path));
                auto* box = new QMessageBox(QMessageBox::Warning, QString::fromStdString(title), QString::fromStdString(error.what()), QMessageBox::Ok);
                box->setTextFormat(Qt::PlainText);
                box->setAttribute(Qt::WA_DeleteOnClose);
                box->open();
                continue;
            }
            m_windows.emplace_back(window);
        }
        window->show();
        window->raise();
        window->activateWindow();
        shown.push_back(window);
    }
    return shown;
}

} // namespace tolvo
