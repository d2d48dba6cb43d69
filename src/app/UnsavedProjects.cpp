#include "app/UnsavedProjects.h"

#include "app/InstanceLock.h"
#include "mcp/MCPSocketPath.h"
#include "persistence/TolvoFile.h"
#include "platform/document/PackageWriter.h"
#include "platform/logging/Logging.h"

#include <algorithm>
#include <system_error>

namespace tolvo::UnsavedProjects {

namespace fs = std::filesystem;

fs::path folder() { return fs::path(mcpSocketPath()).parent_path() / "Unsaved"; }

fs::path keep(TolvoFile& file, const std::string& name, const fs::path* previous)
{
    const fs::path place = folder();
    if (!makePrivateFolder(place))
        throw fs::filesystem_error("cannot create folder", place, std::make_error_code(std::errc::permission_denied));
    fs::path copy;
    if (previous && previous->parent_path() == place) {
        copy = *previous;
    } else {
        // A name from the project itself, never a path.
        std::string stem = fs::path(name).filename().string();
        if (stem.empty() || stem == "." || stem == "..")
            stem = "Untitled";
        copy = place / (stem + ".tolvo");
        for (int number = 2; fs::exists(fs::symlink_status(copy)); ++number)
            copy = place / (stem + " " + std::to_string(number) + ".tolvo");
    }
    writePackage(file.fileWrapper(file.snapshot()), copy);
    return copy;
}

std::vector<fs::path> list()
{
    std::vector<std::pair<fs::file_time_type, fs::path>> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder(), error)) {
        std::error_code entryError;
        if (entry.path().extension() == ".tolvo" && entry.is_directory(entryError) && !entry.is_symlink(entryError))
            found.emplace_back(entry.last_write_time(entryError), entry.path());
    }
    std::sort(found.begin(), found.end());
    std::vector<fs::path> paths;
    for (auto& [time, path] : found)
        paths.push_back(std::move(path));
    return paths;
}

void discard(const fs::path& copy)
{
    // Only what this folder holds goes.
    if (copy.parent_path() != folder())
        return;
    std::error_code error;
    fs::remove_all(copy, error);
    if (error)
        qCWarning(tolvoDocumentLog, "Couldn't remove %s: %s", copy.c_str(), error.message().c_str());
}

} // namespace tolvo::UnsavedProjects
