#include "app/ProjectWindow.h"

#include "mcp/MCPDocumentRegistry.h"
#include "model/MockupDocument.h"
#include "persistence/DocumentHistory.h"
#include "persistence/TolvoFile.h"
#include "platform/document/UndoManager.h"
#include "platform/localized/Localized.h"
#include "platform/logging/Logging.h"
#include "platform/mainqueue/MainQueue.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>

namespace tolvo {

namespace {

// Shows a window-modal alert with plain text, from a posted task so it never opens inside an
// event handler that is still running.
void showAlert(QWidget* window, const std::string& title, const std::string& message)
{
    MainQueue::post([window = QPointer<QWidget>(window), title, message] {
        if (!window)
            return;
        auto* box = new QMessageBox(QMessageBox::Warning, QString::fromStdString(title), QString::fromStdString(message), QMessageBox::Ok, window);
        box->setTextFormat(Qt::PlainText);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::WindowModal);
        box->open();
    });
}

} // namespace

std::optional<std::string> ProjectWindow::fileURLString() const
{
    if (auto path = m_file->fileURL())
        return path->string();
    return std::nullopt;
}

ProjectWindow::ProjectWindow(std::shared_ptr<TolvoFile> file, QWidget* parent)
    : QMainWindow(parent)
    , m_file(std::move(file))
    , m_document(m_file->document())
    , m_undoManager(std::make_shared<UndoManager>())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromStdString(displayName(m_file->fileURL())));
    resize(1400, 900);

    auto* placeholder = new QLabel(QString::fromStdString(localized("The editor is on its way.")));
    placeholder->setAlignment(Qt::AlignCenter);
    setCentralWidget(placeholder);

    auto* save = new QAction(this);
    save->setShortcut(QKeySequence::Save);
    save->setShortcutContext(Qt::WindowShortcut);
    connect(save, &QAction::triggered, this, &ProjectWindow::saveFromMenu);
    addAction(save);
}

ProjectWindow::~ProjectWindow() { disappear(); }

ProjectWindow* ProjectWindow::open(const std::filesystem::path& path)
{
    auto file = std::make_shared<TolvoFile>(ReadConfiguration { FileWrapper::read(path), path });
    return new ProjectWindow(std::move(file));
}

std::string ProjectWindow::displayName(const std::optional<std::filesystem::path>& fileURL)
{
    if (!fileURL)
        return localized("Untitled");
    std::filesystem::path path = *fileURL;
    if (path.filename().empty())
        path = path.parent_path();
    return path.stem().string();
}

void ProjectWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_appeared) {
        m_appeared = true;
        appear();
    }
}

void ProjectWindow::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        disappear();
}

void ProjectWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_registered)
        MCPDocumentRegistry::shared().markActive(*m_document);
}

void ProjectWindow::appear()
{
    m_document->startLinkSync();
    ensureHistory();
    MCPDocumentRegistry::shared().registerDocument(m_document, fileURLString());
    m_registered = true;
    if (isActiveWindow())
        MCPDocumentRegistry::shared().markActive(*m_document);
    if (const auto& error = m_file->loadError())
        showAlert(this, localized("This project couldn’t be read"), *error);
}

void ProjectWindow::disappear()
{
    if (!m_registered)
        return;
    m_registered = false;
    MCPDocumentRegistry::shared().unregisterDocument(*m_document);
}

void ProjectWindow::ensureHistory()
{
    if (!m_history)
        m_history = std::make_unique<DocumentHistory>(m_document, m_undoManager);
}

void ProjectWindow::fileURLChanged()
{
    setWindowTitle(QString::fromStdString(displayName(m_file->fileURL())));
    if (m_registered)
        MCPDocumentRegistry::shared().registerDocument(m_document, fileURLString());
}

std::optional<std::string> ProjectWindow::save()
{
    const std::optional<std::filesystem::path> path = m_file->fileURL();
    if (!path)
        return localized("The project has no file to save to yet.");
    try {
        m_file->save(*path);
    } catch (const std::exception& error) {
        qCWarning(tolvoDocumentLog, "Couldn't save %s: %s", path->c_str(), error.what());
        return std::string(error.what());
    }
    return std::nullopt;
}

void ProjectWindow::saveFromMenu()
{
    if (const std::optional<std::string> error = save())
        showAlert(this, localized("The project couldn’t be saved."), *error);
}

} // namespace tolvo
