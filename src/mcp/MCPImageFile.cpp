#include "mcp/MCPImageFile.h"

#include "mcp/MCPToolError.h"

#include <filesystem>
#include <system_error>

namespace tolvo::MCPTools {

ImageAsset readImageArgumentFile(const std::string& path, const std::string& missingMessage)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        throw MCPToolError(missingMessage);
    return ImageAsset::fromFile(path);
}

} // namespace tolvo::MCPTools
