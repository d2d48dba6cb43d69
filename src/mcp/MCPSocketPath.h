#pragma once

#include <string>

namespace tolvo {

// Where the running application listens for assistants: "mcp.sock" in the application's folder
// of the user's data folder ($XDG_DATA_HOME, else ~/.local/share). The listener, the bridge and
// the teardown all use this one path.
std::string mcpSocketPath();

} // namespace tolvo
