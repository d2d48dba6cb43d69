#include "app/RecentProject.h"

#include "app/RecentDocuments.h"

#include <algorithm>

namespace tolvo {

namespace fs = std::filesystem;

namespace {

std::string withSlash(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

std::ptrdiff_t indexOf(const std::vector<RecentProject>& projects, const std::optional<fs::path>& selection)
{
    if (!selection)
        return -1;
    const auto found = std::find_if(projects.begin(), projects.end(), [&](const RecentProject& project) { return project.url == *selection; });
    return found == projects.end() ? -1 : found - projects.begin();
}

} // namespace

std::string RecentProject::displayPath(const std::string& home) const
{
    const std::string parent = withSlash(url.parent_path().string());
    const std::string homeFolder = withSlash(home);
    // Compared with its final "/", so /home/me2 is not shown as inside /home/me.
    std::string text = parent.starts_with(homeFolder) ? "~/" + parent.substr(homeFolder.size()) : parent;
    if (text.size() >= 2 && text.back() == '/')
        text.pop_back();
    return text;
}

std::vector<RecentProject> loadRecentProjects()
{
    std::vector<RecentProject> projects;
    for (const fs::path& path : RecentDocuments::load()) {
        std::error_code error;
        if (fs::exists(path, error))
            projects.push_back({ path });
    }
    return projects;
}

std::optional<fs::path> moveSelection(const std::vector<RecentProject>& projects, const std::optional<fs::path>& selection, int step)
{
    if (projects.empty())
        return std::nullopt;
    const auto count = static_cast<std::ptrdiff_t>(projects.size());
    std::ptrdiff_t index = indexOf(projects, selection);
    if (index < 0)
        index = step > 0 ? -1 : count;
    return projects[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(index + step, 0, count - 1))].url;
}

std::optional<fs::path> repairSelection(const std::vector<RecentProject>& projects, const std::optional<fs::path>& selection)
{
    if (indexOf(projects, selection) >= 0)
        return selection;
    if (projects.empty())
        return std::nullopt;
    return projects.front().url;
}

} // namespace tolvo
