#include "mcp/MCPImagePath.h"

#include <filesystem>
#include <system_error>

namespace tolvo::MCPTools {

std::optional<ImageAsset> loadImagePath(const std::string& path)
{
    const std::filesystem::path file(path);
    std::error_code error;
    // A folder or any other kind of file counts as existing and is refused by the reader below.
    if (!std::filesystem::exists(std::filesystem::status(file, error)))
        return std::nullopt;
    return ImageAsset::fromFile(file);
}

} // namespace tolvo::MCPTools
