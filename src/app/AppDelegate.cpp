#include "app/AppDelegate.h"

#include "app/AppUpdater.h"
#include "app/DocumentController.h"
#include "ui/ShortcutCatalog.h"
#include "app/ShortcutsWindow.h"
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
#include "platform/process/ApplicationVersion.h"
#include "ui/Dialogs.h"
#include "ui/WindowTheme.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <algorithm>

namespace tolvo {

AppDelegate::AppDelegate(std::shared_ptr<Clock> clock, std::unique_ptr<UpdateController> updates)
    : m_server(std::make_shared<MCPServer>(MCPTools::all()))
    , m_mcpListener(std::make_unique<MCPSocketListener>(m_server))
    , m_documents(std::make_unique<DocumentController>(std::move(clock)))
    , m_updater(std::make_unique<AppUpdater>(std::move(updates)))
{
    m_showWelcome = new QAction(QString::fromStdString(localized("Welcome to Tolvo")), m_documents.get());
    m_showWelcome->setShortcut(AppShortcuts::welcomeWindow);
    m_showWelcome->setShortcutContext(Qt::ApplicationShortcut);
    QObject::connect(m_showWelcome, &QAction::triggered, m_showWelcome, [this] { showWelcomeWindow(); });
    m_showShortcuts = new QAction(QString::fromStdString(localized("Keyboard Shortcuts")), m_documents.get());
    m_showShortcuts->setShortcut(AppShortcuts::keyboardShortcuts);
    m_showShortcuts->setShortcutContext(Qt::ApplicationShortcut);
    QObject::connect(m_showShortcuts, &QAction::triggered, m_showShortcuts, [this] { showShortcutsWindow(); });
    m_about = new QAction(QString::fromStdString(localized("About Tolvo")), m_documents.get());
    m_about->setMenuRole(QAction::AboutRole);
    QObject::connect(m_about, &QAction::triggered, m_about, [] {
        MessageRequest request;
        request.icon = QMessageBox::Information;
        request.text = QApplication::applicationDisplayName();
        request.informativeText = QString::fromStdString(localized("Version %@", applicationVersion()));
        Dialogs::shared().showMessage(QApplication::activeWindow(), request, [](MessageAnswer) {});
    });
    m_documents->setMenuExtender([this](QMenuBar* bar) {
        QMenu* window = bar->addMenu(QString::fromStdString(localized("&Window")));
        window->addAction(m_showWelcome);
        QMenu* help = bar->addMenu(QString::fromStdString(localized("&Help")));
        help->setToolTipsVisible(true);
        help->addAction(m_documents->connectAIAction());
        help->addAction(m_showShortcuts);
        help->addSeparator();
        help->addAction(m_about);
        help->addAction(m_updater->checkAction());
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
    delete m_shortcuts.data();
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
        m_welcome->addAction(m_showShortcuts);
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

ShortcutsWindow* AppDelegate::shortcutsWindow() const { return m_shortcuts.data(); }

ShortcutsWindow* AppDelegate::showShortcutsWindow()
{
    if (!m_shortcuts) {
        m_shortcuts = new ShortcutsWindow;
        // The application's shortcuts answer here too.
        m_shortcuts->addActions({ m_documents->newAction(), m_documents->openAction(), m_documents->quitAction(), m_showWelcome, m_showShortcuts });
        QObject* context = m_documents.get();
        QObject::connect(m_shortcuts, &ShortcutsWindow::closed, context, [this, context] {
            QTimer::singleShot(0, context, [this] { handleWindowClosed(false); });
        });
    }
    m_shortcuts->show();
    m_shortcuts->raise();
    m_shortcuts->activateWindow();
    return m_shortcuts;
}

namespace {

bool isMainCapable(const QWidget* window)
{
    return qobject_cast<const ProjectWindow*>(window) || qobject_cast<const WelcomeWindow*>(window) || qobject_cast<const ShortcutsWindow*>(window);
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
    // Windows closing on the way out change nothing.
    if (m_documents->hasQuit())
        return;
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
