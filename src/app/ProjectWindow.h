#pragma once

#include "platform/clock/Clock.h"

#include <QMainWindow>
#include <QPointer>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tolvo {

class CanvasCamera;
class CanvasView;
class DocumentHistory;
class EditorCommands;
class EditorToolbar;
class EditorView;
class ExportSheetHost;
class ForkConfirmation;
class MockupDocument;
class Popover;
class SceneExportController;
class TolvoFile;
class UndoManager;
class WindowFocus;

// The window of one open project. While it is shown its document keeps its links applied, has
// an undo history on the window's undo manager and is known to assistants through the registry of
// open projects; it is marked the active project whenever the window becomes active and leaves
// the registry when the window closes. A project with a file is saved in place once its edits
// have settled; until a save succeeds the window shows it as edited.
class ProjectWindow : public QMainWindow {
    Q_OBJECT

public:
    // How long edits must have settled before they are saved on their own.
    static constexpr std::chrono::seconds autosaveDelay { 2 };

    explicit ProjectWindow(std::shared_ptr<TolvoFile> file, std::shared_ptr<Clock> clock = Clock::steady(), QWidget* parent = nullptr);
    ~ProjectWindow() override;

    // Reads the project package at `path` into a new window (not yet shown). Throws
    // TolvoPackage::ReadError or std::filesystem::filesystem_error when it cannot be read.
    static ProjectWindow* open(const std::filesystem::path& path, std::shared_ptr<Clock> clock = Clock::steady());

    const std::shared_ptr<TolvoFile>& file() const { return m_file; }
    const std::shared_ptr<MockupDocument>& document() const { return m_document; }
    const std::shared_ptr<UndoManager>& undoManager() const { return m_undoManager; }
    DocumentHistory* history() const { return m_history.get(); }
    // How this window sees the canvas, and the canvas itself.
    CanvasCamera& camera() const { return *m_camera; }
    CanvasView* canvas() const { return m_canvas; }
    // The window's columns: sidebar, canvas or collection editor, inspector.
    EditorView* editor() const { return m_editor; }
    // The window's commands (its File additions, View, Modes and Layer menus) and its toolbar.
    EditorCommands& commands() const { return *m_commands; }
    EditorToolbar* toolbar() const { return m_toolbar; }
    // The window's folder export and the sheets it shows over the window.
    SceneExportController& exportController() const { return *m_exportController; }
    ExportSheetHost& exportSheets() const { return *m_exportSheets; }
    // Asks before an edit customizes layers for the mode shown.
    ForkConfirmation& forkConfirmation() const { return *m_forkConfirmation; }

    // Saves the project to its package; the reason when that failed, or nothing.
    std::optional<std::string> save();
    // Saves the project to a new package, which becomes its file; the reason when that failed.
    std::optional<std::string> saveAs(const std::filesystem::path& path);
    // After the project was saved elsewhere or renamed: the title and the registry follow its file.
    void fileURLChanged();

    // Changes not saved yet.
    bool isEdited() const { return m_edited; }
    void setEdited(bool edited);
    // Why the last save failed, until one succeeds; the title says the edits are not saved.
    const std::optional<std::string>& saveFailure() const { return m_saveFailure; }
    // True when closing must ask: the project has no file it may be saved over on its own.
    bool needsSaveAs() const;
    // The name shown for the project: its package name, or the name given while untitled.
    std::string projectName() const;
    void setUntitledName(std::string name);

    // Asked before the window closes; a guard that returns false keeps it open.
    void setCloseGuard(std::function<bool()> guard) { m_closeGuard = std::move(guard); }

    // Shows how to connect an AI assistant, in a popover below the title of the menu that holds
    // `item` (or below the top of the window's content); a second call closes it.
    void toggleConnectAI(QAction* item = nullptr);
    Popover* connectAIPopover() const;

    // The title the window shows for the project: its package name without the extension.
    static std::string displayName(const std::optional<std::filesystem::path>& fileURL);

signals:
    void closed();
    // A save the user did not ask for right then failed for a reason not told yet.
    void saveFailed(const QString& reason);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void appear();
    void disappear();
    void ensureHistory();
    void documentChanged();
    void autosave();
    void updateTitle();
    std::optional<std::string> fileURLString() const;

    std::shared_ptr<TolvoFile> m_file;
    std::shared_ptr<Clock> m_clock;
    std::unique_ptr<ClockTimer> m_autosave;
    std::function<bool()> m_closeGuard;
    std::string m_untitledName;
    bool m_edited = false;
    std::optional<std::string> m_saveFailure;
    std::shared_ptr<MockupDocument> m_document;
    std::shared_ptr<UndoManager> m_undoManager;
    std::unique_ptr<DocumentHistory> m_history;
    std::unique_ptr<CanvasCamera> m_camera;
    EditorView* m_editor = nullptr;
    EditorCommands* m_commands = nullptr;
    EditorToolbar* m_toolbar = nullptr;
    CanvasView* m_canvas = nullptr;
    SceneExportController* m_exportController;
    ExportSheetHost* m_exportSheets;
    ForkConfirmation* m_forkConfirmation;
    // Where the keys go: they start on the canvas, come back to it from controls that go, and Tab
    // walks toolbar, sidebar, canvas and inspector in turn.
    WindowFocus* m_focus = nullptr;
    bool m_appeared = false;
    bool m_registered = false;
    QPointer<Popover> m_connectAI;
};

} // namespace tolvo
