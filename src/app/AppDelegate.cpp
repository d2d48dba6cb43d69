#include "app/AppDelegate.h"

#include "app/DocumentController.h"
#include "app/ProjectWindow.h"
#include "mcp/MCPServer.h"
#include "mcp/MCPSocketListener.h"
#include "mcp/MCPTool.h"
#include "mcp/MCPTools.h"
#include "persistence/TolvoFile.h"
#include "platform/localized/Localized.h"
#include "platform/logging/Logging.h"
#include "ui/WindowTheme.h"

namespace tolvo {

AppDelegate::AppDelegate(std::shared_ptr<Clock> clock)
    : m_server(std::make_shared<MCPServer>(MCPTools::all()))
    , m_mcpListener(std::make_unique<MCPSocketListener>(m_server))
    , m_documents(std::make_unique<DocumentController>(std::move(clock)))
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
    return m_documents->openDocuments(paths);
}

} // namespace tolvo
