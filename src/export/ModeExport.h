#pragma once

#include "export/BatchExporter.h"
#include "data/DataMode.h"
#include "export/ExportScale.h"
#include "platform/async/Awaitables.h"
#include "platform/async/Task.h"
#include "platform/uuid/UUID.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tolvo {

class MockupDocument;

// Exports a project once per mode, each mode into its own subfolder, from a detached copy of the
// document switched to that mode with its links applied; the open document never changes.
class ModeExport {
public:
    // One mode to export.
    struct Job {
        // The subfolder, also the mode's name in progress: the mode's name made safe ("Mode" when
        // nothing is left) and unique among the jobs, ignoring case.
        std::string folderName;
        UUID modeID;
        friend bool operator==(const Job&, const Job&) = default;
    };

    // The modes in order when there are several, else none: no choice to offer. Choices carry
    // the modes' ids, since names may differ only in case.
    static std::vector<DataMode> modeChoices(const MockupDocument& document);
    // One job per name that names a mode (ignoring case, first match), in the order of the names;
    // the folder is named after the name as given.
    static std::vector<Job> jobs(const std::vector<std::string>& names, const MockupDocument& document);
    // One job per id that is a mode of the document, in the order of the ids; the folder is named
    // after the mode.
    static std::vector<Job> jobsForModes(const std::vector<UUID>& modeIDs, const MockupDocument& document);
    // One job per mode, in mode order.
    static std::vector<Job> allJobs(const MockupDocument& document);

    // Writes the scenes with these ids (in this order; ids the copy lacks are skipped) for every
    // job into `folder`/its folder, created when missing. Returns the files job after job. The
    // i-th file of job k reports the index k × number of ids + i; each job first reports
    // `preparingMode`. Main thread.
    static Task<std::vector<std::filesystem::path>> run(std::vector<UUID> sceneIDs, std::shared_ptr<MockupDocument> document,
                                                        std::vector<Job> jobs, std::filesystem::path folder, ExportScale scale,
                                                        CancellationToken cancellation = {},
                                                        BatchExporter::ProgressCallback progress = {});

private:
    // Jobs for (name, mode) pairs with folder names made safe and unique.
    static std::vector<Job> makeJobs(const std::vector<std::pair<std::string, UUID>>& named);
};

} // namespace tolvo
