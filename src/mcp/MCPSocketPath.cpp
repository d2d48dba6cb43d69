#include "mcp/MCPSocketPath.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace tolvo {

namespace {

std::string homeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/";
}

std::string dataFolder()
{
    // Only an absolute XDG_DATA_HOME counts; a relative one is ignored, as the XDG rules say.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        return data;
    return homeFolder() + "/.local/share";
}

} // namespace

std::string mcpSocketPath() { return dataFolder() + "/dev.fernhollow.tolvo/mcp.sock"; }

} // namespace tolvo
