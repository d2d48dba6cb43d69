#pragma once

#include <filesystem>
#include <vector>

namespace tolvo {

// What saving a project as a new package at a chosen place may do.
enum class SaveAsVerdict {
    write, // nothing there, or the project's own package
    askToReplace, // another project is there
    notAProject, // a file or a folder that is no project: never replaced
    openElsewhere, // the project of another open window
    insideProject, // inside a project package, which that project's next save would delete
};

// Looks at what lies at `destination`. `ownFile` is the saving project's package, if any;
// `openFiles` are the packages of the other open projects.
SaveAsVerdict checkSaveAsDestination(const std::filesystem::path& destination, const std::filesystem::path* ownFile,
    const std::vector<std::filesystem::path>& openFiles);

// `path` with the ".tolvo" extension added when it has none.
std::filesystem::path withProjectExtension(std::filesystem::path path);

} // namespace tolvo
