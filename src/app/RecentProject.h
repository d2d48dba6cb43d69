#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tolvo {

// One project of the welcome window's list, known by where its package lies.
struct RecentProject {
    std::filesystem::path url;

    // The package name without its last extension.
    std::string name() const { return url.stem().string(); }
    // The folder that holds the project, with the home folder shown as "~".
    std::string displayPath(const std::string& home) const;

    bool operator==(const RecentProject&) const = default;
};

// The recent projects that still exist, newest first.
std::vector<RecentProject> loadRecentProjects();

// The selection after an arrow key moved it by `step` (+1 or -1) through `projects`; nothing
// when there is nothing to select (the key goes on).
std::optional<std::filesystem::path> moveSelection(const std::vector<RecentProject>& projects,
    const std::optional<std::filesystem::path>& selection, int step);

// A selection still listed stays; otherwise the first project, or none.
std::optional<std::filesystem::path> repairSelection(const std::vector<RecentProject>& projects,
    const std::optional<std::filesystem::path>& selection);

} // namespace tolvo
