#include "persistence/ProjectFolder.h"

#include "persistence/TolvoPackage.h"

namespace tolvo {

namespace fs = std::filesystem;

bool isProjectPackage(const fs::path& path)
{
    fs::path folder = path.lexically_normal();
    if (folder.filename().empty())
        folder = folder.parent_path();
    if (folder.extension() != "." + std::string(TolvoPackage::pathExtension))
        return false;
    std::error_code error;
    return fs::is_directory(fs::symlink_status(folder, error)) && fs::is_regular_file(fs::symlink_status(folder / "document.json", error));
}

bool isInsideProjectPackage(const fs::path& path)
{
    std::error_code error;
    fs::path place = fs::weakly_canonical(fs::absolute(path), error);
    if (error)
        place = fs::absolute(path).lexically_normal();
    for (; !place.empty(); place = place.parent_path()) {
        if (isProjectPackage(place))
            return true;
        if (place == place.root_path())
            break;
    }
    return false;
}

} // namespace tolvo
