#include "app/SaveAsCheck.h"

#include "persistence/ProjectFolder.h"

#include <algorithm>

namespace tolvo {

namespace fs = std::filesystem;

namespace {

bool samePlace(const fs::path& a, const fs::path& b)
{
    std::error_code error;
    return a == b || fs::equivalent(a, b, error);
}

} // namespace

fs::path withProjectExtension(fs::path path)
{
    if (path.filename().empty())
        path = path.parent_path();
    if (path.extension() != ".tolvo")
        path += ".tolvo";
    return path;
}

SaveAsVerdict checkSaveAsDestination(const fs::path& destination, const fs::path* ownFile, const std::vector<fs::path>& openFiles)
{
    const fs::path target = fs::absolute(destination).lexically_normal();
    for (fs::path folder = target.parent_path(); !folder.empty() && folder != folder.root_path(); folder = folder.parent_path()) {
        if (isProjectPackage(folder) || (ownFile && samePlace(folder, *ownFile))
            || std::any_of(openFiles.begin(), openFiles.end(), [&](const fs::path& open) { return samePlace(folder, open); }))
            return SaveAsVerdict::insideProject;
    }
    if (std::any_of(openFiles.begin(), openFiles.end(), [&](const fs::path& open) { return samePlace(target, open); }))
        return SaveAsVerdict::openElsewhere;
    std::error_code error;
    if (!fs::exists(fs::symlink_status(target, error)))
        return SaveAsVerdict::write;
    if (ownFile && samePlace(target, *ownFile))
        return SaveAsVerdict::write;
    return isProjectPackage(target) ? SaveAsVerdict::askToReplace : SaveAsVerdict::notAProject;
}

} // namespace tolvo
