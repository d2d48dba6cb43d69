#include "export/ModeExport.h"

#include "export/AtomicFileWriter.h"
#include "model/MockupDocument.h"
#include "persistence/DocumentRestore.h"
#include "persistence/DocumentSnapshot.h"
#include "platform/localized/Localized.h"

namespace tolvo {

std::vector<DataMode> ModeExport::modeChoices(const MockupDocument& document)
{
    const std::vector<DataMode>& modes = document.modes->modes.get();
    if (modes.size() < 2)
        return {};
    return modes;
}

std::vector<ModeExport::Job> ModeExport::makeJobs(const std::vector<std::pair<std::string, UUID>>& named)
{
    // Two modes whose names clean to the same text would share a folder and overwrite each
    // other's files, so folder names are made unique as file names are.
    std::vector<std::string> bases;
    for (const auto& entry : named) {
        std::string base = BatchExporter::sanitizedName(entry.first);
        bases.push_back(base.empty() ? localized("Mode") : std::move(base));
    }
    const std::vector<std::string> folders = BatchExporter::uniqueNames(bases);
    std::vector<Job> jobs;
    for (std::size_t i = 0; i < named.size(); ++i)
        jobs.push_back(Job { folders[i], named[i].second });
    return jobs;
}

std::vector<ModeExport::Job> ModeExport::jobs(const std::vector<std::string>& names, const MockupDocument& document)
{
    std::vector<std::pair<std::string, UUID>> named;
    for (const std::string& name : names) {
        if (const std::optional<DataMode> mode = document.modes->modeNamed(name))
            named.emplace_back(name, mode->id);
    }
    return makeJobs(named);
}

std::vector<ModeExport::Job> ModeExport::jobsForModes(const std::vector<UUID>& modeIDs, const MockupDocument& document)
{
    std::vector<std::pair<std::string, UUID>> named;
    for (const UUID& id : modeIDs) {
        if (const std::optional<DataMode> mode = document.modes->mode(id))
            named.emplace_back(mode->name, mode->id);
    }
    return makeJobs(named);
}

std::vector<ModeExport::Job> ModeExport::allJobs(const MockupDocument& document)
{
    std::vector<std::pair<std::string, UUID>> named;
    for (const DataMode& mode : document.modes->modes.get())
        named.emplace_back(mode.name, mode.id);
    return makeJobs(named);
}

Task<std::vector<std::filesystem::path>> ModeExport::run(std::vector<UUID> sceneIDs, std::shared_ptr<MockupDocument> document,
                                                         std::vector<Job> jobs, std::filesystem::path folder, ExportScale scale,
                                                         CancellationToken cancellation, BatchExporter::ProgressCallback progress)
{
    const int count = int(sceneIDs.size());
    std::vector<std::filesystem::path> result;
    for (std::size_t k = 0; k < jobs.size(); ++k) {
        const Job& job = jobs[k];
        const int firstIndex = int(k) * count;
        cancellation.throwIfCancelled();
        if (progress)
            progress(BatchExporter::Progress { firstIndex, SceneExporter::Phase::preparingMode });
        co_await resumeOnMainQueue();

        // A detached copy: the open document keeps its mode, its links and its undo history.
        const DocumentRecord record = makeRecord(*document);
        std::shared_ptr<MockupDocument> copy = fromRecord(record, assetsForRecord(*document, record));
        if (copy->modes->mode(job.modeID))
            copy->modes->selectMode(job.modeID);
        copy->applyActiveMode();
        copy->applyLinks();

        BatchExporter::SceneList scenes;
        for (const UUID& id : sceneIDs) {
            if (std::shared_ptr<MockupScene> scene = copy->scene(id))
                scenes.push_back(std::move(scene));
        }
        const std::filesystem::path subfolder = folder / job.folderName;
        AtomicFileWriter::createFolder(subfolder);
        std::vector<std::filesystem::path> written
            = co_await BatchExporter::write(std::move(scenes), subfolder, scale, cancellation, progress, firstIndex);
        result.insert(result.end(), written.begin(), written.end());
    }
    co_return result;
}

} // namespace tolvo
