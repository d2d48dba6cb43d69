#include "app/CommandLine.h"

#include <algorithm>
#include <cstring>

namespace tolvo {

bool wantsMCPBridge(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        if (argv[i] && std::strcmp(argv[i], "--mcp") == 0)
            return true;
    }
    return false;
}

std::vector<std::filesystem::path> projectPaths(int argc, const char* const* argv)
{
    std::vector<std::filesystem::path> paths;
    for (int i = 1; i < argc; ++i) {
        if (!argv[i] || argv[i][0] == '\0' || argv[i][0] == '-')
            continue;
        std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(argv[i])).lexically_normal();
        // "Launch.tolvo/" names the same project as "Launch.tolvo".
        if (path.filename().empty())
            path = path.parent_path();
        if (std::find(paths.begin(), paths.end(), path) == paths.end())
            paths.push_back(std::move(path));
    }
    return paths;
}

} // namespace tolvo
