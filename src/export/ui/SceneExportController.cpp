/*
 * Carries an export from the picker's answer to a running session. chooseFolderAndExport resolves
 * the picked ids, words the dialog and packs the write into an operation; showFolderPanel gets the
 * folder, and startSession publishes the session and runs it. The session value doubles as the
 * lock: while one is set, even an ended one, new requests, folder dialogs and sessions are turned
 * away until dismissSession clears it. The dialog and the start are posted to the main queue, so
 * those steps hold a QPointer and check both controller and session again before they act.
 */
#include "export/ui/SceneExportController.h"

#include "export/BatchExporter.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "persistence/ProjectFolder.h"
#include "platform/localized/Localized.h"
#include "platform/mainqueue/MainQueue.h"
#include "ui/Dialogs.h"

#include <QApplication>

namespace tolvo {

namespace fs = std::filesystem;

SceneExportController::SceneExportController(QObject* parent)
    : QObject(parent)
{
}

SceneExportController::~SceneExportController()
{
    // A session with an outcome has already ended, so only one without an outcome is cancelled.
    if (const auto& running = session.peek(); running && !running->outcome.peek())
        running->cancel();
}

void SceneExportController::requestExport(const std::vector<std::shared_ptr<MockupScene>>& scenes)
{
    if (session.peek())
        return;
    // The set drops duplicates and the order of the scenes; chooseFolderAndExport takes the order
    // from the document again.
    std::unordered_set<UUID> ids;
    for (const auto& scene : scenes)
        ids.insert(scene->id);
    // Replaces a request that is still pending, since only a set session blocks this call.
    request.set(ExportRequest { UUID(), std::move(ids) });
}

std::string SceneExportController::panelMessage(int sceneCount, const std::optional<std::vector<std::string>>& folderNames)
{
    // No list at all means that the files go straight into the chosen folder, so the scene count
    // is also the file count.
    if (!folderNames)
        return localized("Choose a folder for ^[%lld PNG file](inflect: true). Files with the same names are replaced.", ShownCount(sceneCount));
    const auto folders = std::int64_t(folderNames->size());
    // Each mode's folder receives every scene, so 3 scenes in 2 folders read as 6 files.
    return localized("Choose a folder for ^[%lld PNG file](inflect: true), in ^[%lld folder](inflect: true): %@. Files with the same names are replaced.",
                     ShownCount(sceneCount * folders), ShownCount(folders), localizedList(*folderNames));
}

std::vector<SceneExportController::PlannedFile> SceneExportController::planPerMode(const std::vector<std::string>& sceneNames,
                                                                                    const std::vector<ModeExport::Job>& jobs)
{
    // The names are worked out once and used again in each job's folder. The scale is the one the
    // write operation gets too, so change both together.
    const std::vector<std::string> fileNames = BatchExporter::fileNames(sceneNames, ExportScale::x1);
    std::vector<PlannedFile> planned;
    planned.reserve(jobs.size() * sceneNames.size());
    for (const ModeExport::Job& job : jobs) {
        // The order matters because startSession numbers the items by position: with 2 jobs and 3
        // scenes, the first job has items 0 to 2 and the second 3 to 5.
        for (std::size_t i = 0; i < sceneNames.size(); ++i)
            planned.push_back({ sceneNames[i], job.folderName + "/" + fileNames[i], job.folderName });
    }
    return planned;
}

std::vector<SceneExportController::PlannedFile> SceneExportController::planOneMode(const std::vector<std::string>& sceneNames)
{
    const std::vector<std::string> fileNames = BatchExporter::fileNames(sceneNames, ExportScale::x1);
    std::vector<PlannedFile> planned;
    planned.reserve(sceneNames.size());
    for (std::size_t i = 0; i < sceneNames.size(); ++i)
        planned.push_back({ sceneNames[i], fileNames[i], std::nullopt });
    return planned;
}

void SceneExportController::chooseFolderAndExport(const std::unordered_set<UUID>& sceneIDs, const std::vector<UUID>& modeIDs,
                                                  std::shared_ptr<MockupDocument> document)
{
    // Walking the document's scenes rather than the id set gives the files the document's order
    // and drops ids of scenes that are no longer there.
    std::vector<std::shared_ptr<MockupScene>> chosen;
    for (const auto& scene : document->scenes.peek()) {
        if (sceneIDs.contains(scene->id))
            chosen.push_back(scene);
    }
    // Leaves before the request is cleared, so the request stays pending.
    if (chosen.empty())
        return;
    request.set(std::nullopt);
    const std::string title = localized("Export Scenes");
    std::vector<UUID> ids;
    std::vector<std::string> names;
    for (const auto& scene : chosen) {
        // Ids and names stay parallel to the chosen scenes. The names are copied now, before the
        // folder dialog opens, and the plan is built from these copies.
        ids.push_back(scene->id);
        names.push_back(scene->name.peek());
    }
    QPointer<SceneExportController> weak(this);

    if (!modeIDs.empty()) {
        // The same jobs feed the message, the plan and the run, so the folders announced to the
        // user are the ones handed to the export.
        const std::vector<ModeExport::Job> jobs = ModeExport::jobsForModes(modeIDs, *document);
        std::vector<std::string> folders;
        for (const ModeExport::Job& job : jobs)
            folders.push_back(job.folderName);
        showFolderPanel(title, panelMessage(int(chosen.size()), folders), [weak, names, jobs, ids, document](const fs::path& folder) {
            if (!weak)
                return;
            // The operation owns copies of the ids, jobs and folder and shares the document, so it
            // does not depend on the controller still being alive.
            ExportSession::Operation operation = [ids, document, jobs, folder](BatchExporter::ProgressCallback progress, CancellationToken cancellation) {
                return ModeExport::run(ids, document, jobs, folder, ExportScale::x1, std::move(cancellation), std::move(progress));
            };
            weak->startSession(planPerMode(names, jobs), folder, std::move(operation));
        });
        return;
    }

    // Capturing the shared pointers keeps the chosen scenes alive while the dialog is open, even
    // if the document lets go of them.
    showFolderPanel(title, panelMessage(int(chosen.size()), std::nullopt), [weak, names, chosen](const fs::path& folder) {
        if (!weak)
            return;
        // The scenes of the open document as it shows them now, in its active mode.
        ExportSession::Operation operation = [chosen, folder](BatchExporter::ProgressCallback progress, CancellationToken cancellation) {
            return BatchExporter::write(chosen, folder, ExportScale::x1, std::move(cancellation), std::move(progress), 0);
        };
        weak->startSession(planOneMode(names), folder, std::move(operation));
    });
}

QWidget* SceneExportController::dialogParent() const
{
    // A window that has been destroyed reads as null here, so the dialog then falls back to the
    // active window, which can be null as well.
    if (window)
        return window->window();
    return QApplication::activeWindow();
}

void SceneExportController::showFolderPanel(const std::string& title, const std::string& message, FolderCompletion completion)
{
    if (session.peek())
        return;
    QPointer<SceneExportController> weak(this);
    // The caller returns before the dialog opens. A session may have started or the controller may
    // have gone by then, hence the second check.
    MainQueue::post([weak, title, message, completion = std::move(completion)] {
        if (!weak || weak->session.peek())
            return;
        Dialogs::shared().chooseFolder(weak->dialogParent(), QString::fromStdString(title), QString::fromStdString(localized("Export")),
            QString::fromStdString(message), [weak, title, message, completion](std::optional<QString> chosen) {
                // Cancelling ends the attempt here; the request was cleared before the dialog, so
                // nothing is left to undo.
                if (!weak || !chosen || chosen->isEmpty())
                    return;
                const fs::path folder(chosen->toStdString());
                if (!isInsideProjectPackage(folder)) {
                    completion(folder);
                    return;
                }
                // A project's next save replaces its whole package, files of an export included.
                MessageRequest refusal;
                refusal.text = QString::fromStdString(localized("Choose a folder outside a Tolvo project."));
                Dialogs::shared().showMessage(weak->dialogParent(), refusal, [weak, title, message, completion](MessageAnswer) {
                    // Opens the dialog again with the same text and completion, so refusals repeat
                    // until a folder outside a project is chosen or the dialog is cancelled.
                    if (weak)
                        weak->showFolderPanel(title, message, completion);
                });
            });
    });
}

void SceneExportController::startSession(const std::vector<PlannedFile>& planned, const fs::path& folder, ExportSession::Operation operation)
{
    std::vector<ExportSession::Item> items;
    items.reserve(planned.size());
    // An item's id is its position in the plan.
    for (std::size_t p = 0; p < planned.size(); ++p)
        items.push_back({ int(p), planned[p].sceneName, planned[p].path, planned[p].modeName, std::nullopt });
    auto created = std::make_shared<ExportSession>(folder, std::move(items));
    QPointer<SceneExportController> weak(this);
    MainQueue::post([weak, created, operation = std::move(operation)] {
        if (!weak || weak->session.peek())
            return;
        // Published before it runs, so observers can follow the export from its start and the
        // checks on the session already see it as taken.
        weak->session.set(created);
        created->run(operation).start();
    });
}

void SceneExportController::dismissSession()
{
    // A running export is told to stop while the controller still holds it; an ended one is just
    // dropped.
    if (const auto& current = session.peek(); current && !current->outcome.peek())
        current->cancel();
    session.set(nullptr);
}

} // namespace tolvo
