#include "app/AppDelegate.h"

#include "app/DocumentController.h"
#include "app/ProjectWindow.h"
#include "app/WelcomeWindow.h"
#include "app/WindowClosedRule.h"
#include "mcp/MCPServer.h"
#include "mcp/MCPSocketListener.h"
#include "mcp/MCPTool.h"
#include "mcp/MCPTools.h"
#include "persistence/TolvoFile.h"
#include "platform/localized/Localized.h"
#include "platform/logging/Logging.h"
#include "ui/WindowTheme.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <algorithm>

namespace tolvo {

AppDelegate::AppDelegate(std::shared_ptr<Clock> clock)
    : m_server(std::make_shared<MCPServer>(MCPTools::all()))
    , m_mcpListener(std::make_unique<MCPSocketListener>(m_server))
    , m_documents(std::make_unique<DocumentController>(std::move(clock)))
{
    m_showWelcome = new QAction(QString::fromStdString(localized("Welcome to Tolvo")), m_documents.get());
    m_showWelcome->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_1));
    m_showWelcome->setShortcutContext(Qt::ApplicationShortcut);
    QObject::connect(m_showWelcome, &QAction::triggered, m_showWelcome, [this] { showWelcomeWindow(); });
    m_documents->setMenuExtender([this](QMenuBar* bar) {
        QMenu* window = bar->addMenu(QString::fromStdString(localized("&Window")));
        window->addAction(m_showWelcome);
    });
    QObject* context = m_documents.get();
    QObject::connect(m_documents.get(), &DocumentController::documentOpened, context, [this] {
        // A project window takes over from the welcome window.
        if (m_welcome)
            m_welcome->close();
    });
    // The rule runs on the next turn, once the window has finished closing.
    QObject::connect(m_documents.get(), &DocumentController::documentClosed, context, [this, context] {
        QTimer::singleShot(0, context, [this] { handleWindowClosed(false); });
    });
}

AppDelegate::~AppDelegate()
{
    delete m_welcome.data();
    applicationWillTerminate();
}

void AppDelegate::applicationDidFinishLaunching()
{
    m_mcpListener->start();
    WindowTheme::install();
}

void AppDelegate::applicationWillTerminate() { m_mcpListener->stop(); }

WelcomeWindow* AppDelegate::welcomeWindow() const { return m_welcome.data(); }

WelcomeWindow* AppDelegate::showWelcomeWindow()
{
    if (!m_welcome) {
        m_welcome = new WelcomeWindow(*m_documents);
        m_welcome->addAction(m_showWelcome);
        QObject* context = m_documents.get();
        QObject::connect(m_welcome, &WelcomeWindow::closed, context, [this, context] {
            QTimer::singleShot(0, context, [this] { handleWindowClosed(true); });
        });
    }
    m_welcome->show();
    m_welcome->raise();
    m_welcome->activateWindow();
    return m_welcome;
}

namespace {

bool isMainCapable(const QWidget* window)
{
    return qobject_cast<const ProjectWindow*>(window) || qobject_cast<const WelcomeWindow*>(window);
}

} // namespace

void AppDelegate::reopen()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    const bool anyVisible = std::any_of(windows.begin(), windows.end(), [](QWidget* window) { return window->isVisible() && isMainCapable(window); });
    if (!anyVisible) {
        showWelcomeWindow();
        return;
    }
    QWidget* last = m_documents->currentDocument();
    if (!last)
        last = m_welcome;
    if (last) {
        last->raise();
        last->activateWindow();
    }
}

void AppDelegate::handleWindowClosed(bool wasWelcome)
{
    std::vector<RemainingWindow> remaining;
    for (QWidget* window : QApplication::topLevelWidgets())
        remaining.push_back({ window->isVisible(), isMainCapable(window) });
    switch (windowClosedAction(remaining, m_documents->documents().size(), wasWelcome)) {
    case WindowClosedAction::nothing:
        break;
    case WindowClosedAction::quit:
        m_documents->quit();
        break;
    case WindowClosedAction::showWelcome:
        showWelcomeWindow();
        break;
    }
}

std::vector<ProjectWindow*> AppDelegate::openProjects(const std::vector<std::filesystem::path>& paths)
{
    return m_documents->openDocuments(paths);
}

} // namespace tolvo
