#pragma once

#include "export/ExportSession.h"
#include "export/ModeExport.h"
#include "export/ui/ExportRequest.h"
#include "platform/observation/Observable.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace tolvo {

class MockupDocument;
class MockupScene;

// Drives a window's folder export: a request shows the picker, the picked scenes and modes lead
// to a folder dialog that says how many files go where, and the chosen folder starts an
// observable export session, shown by the progress sheet until it is dismissed. One per window;
// main thread.
class SceneExportController : public QObject, public Observable {
public:
    // One file the export will write: the scene's name, the path below the chosen folder and the
    // mode's folder in a per-mode export.
    struct PlannedFile {
        std::string sceneName;
        std::string path;
        std::optional<std::string> modeName;
        friend bool operator==(const PlannedFile&, const PlannedFile&) = default;
    };

    explicit SceneExportController(QObject* parent = nullptr);
    // Stops a running export at its next check: the window it belonged to is gone.
    ~SceneExportController() override;

    // The running or ended export, while the progress sheet should be shown.
    Observed<std::shared_ptr<ExportSession>> session { this };
    // A pending request, while the picker should be shown.
    Observed<std::optional<ExportRequest>> request { this };
    // The window the folder dialog opens over; the active window when unset.
    QPointer<QWidget> window;

    // Asks for the picker with these scenes chosen; ignored while a session is set.
    void requestExport(const std::vector<std::shared_ptr<MockupScene>>& scenes);
    // The picker's answer: closes the request and asks for the folder (an empty mode list exports
    // the document as it shows itself, straight into the folder). Modes go by id, since two names
    // may differ only in case. Nothing happens when none of the ids names a scene of the document.
    void chooseFolderAndExport(const std::unordered_set<UUID>& sceneIDs, const std::vector<UUID>& modeIDs,
                               std::shared_ptr<MockupDocument> document);
    // Cancels a running export and drops the session, which closes the progress sheet.
    void dismissSession();

    // The folder dialog's message: the files, in how many of which folders in a per-mode export.
    static std::string panelMessage(int sceneCount, const std::optional<std::vector<std::string>>& folderNames);
    // The files of a per-mode export, job after job, scene after scene.
    static std::vector<PlannedFile> planPerMode(const std::vector<std::string>& sceneNames, const std::vector<ModeExport::Job>& jobs);
    // The files of an export straight into the folder.
    static std::vector<PlannedFile> planOneMode(const std::vector<std::string>& sceneNames);

private:
    using FolderCompletion = std::function<void(const std::filesystem::path&)>;

    void showFolderPanel(const std::string& title, const std::string& message, FolderCompletion completion);
    void startSession(const std::vector<PlannedFile>& planned, const std::filesystem::path& folder, ExportSession::Operation operation);
    QWidget* dialogParent() const;
};

} // namespace tolvo
