#pragma once

#include <QMainWindow>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tolvo {

class DocumentHistory;
class MockupDocument;
class TolvoFile;
class UndoManager;

// The window of one open project. While it is shown its document keeps its links applied, has
// an undo history on the window's undo manager and is known to assistants through the registry of
// open projects; it is marked the active project whenever the window becomes active and leaves
// the registry when the window closes. Ctrl+S saves the project to its package.
class ProjectWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit ProjectWindow(std::shared_ptr<TolvoFile> file, QWidget* parent = nullptr);
    ~ProjectWindow() override;

    // Reads the project package at `path` into a new window (not yet shown). Throws
    // TolvoPackage::ReadError or std::filesystem::filesystem_error when it cannot be read.
    static ProjectWindow* open(const std::filesystem::path& path);

    const std::shared_ptr<TolvoFile>& file() const { return m_file; }
    const std::shared_ptr<MockupDocument>& document() const { return m_document; }
    const std::shared_ptr<UndoManager>& undoManager() const { return m_undoManager; }
    DocumentHistory* history() const { return m_history.get(); }

    // Saves the project to its package; the reason when that failed, or nothing.
    std::optional<std::string> save();
    // After the project was saved elsewhere or renamed: the title and the registry follow its file.
    void fileURLChanged();

    // The title the window shows for the project: its package name without the extension.
    static std::string displayName(const std::optional<std::filesystem::path>& fileURL);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void appear();
    void disappear();
    void ensureHistory();
    void saveFromMenu();
    std::optional<std::string> fileURLString() const;

    std::shared_ptr<TolvoFile> m_file;
    std::shared_ptr<MockupDocument> m_document;
    std::shared_ptr<UndoManager> m_undoManager;
    std::unique_ptr<DocumentHistory> m_history;
    bool m_appeared = false;
    bool m_registered = false;
};

} // namespace tolvo
