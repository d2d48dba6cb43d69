#pragma once

// The catalogue of every tool the assistant server offers, in the order "tools/list" gives them.

#include <vector>

namespace tolvo {

struct MCPTool;

namespace MCPTools {
std::vector<MCPTool> all();
}

} // namespace tolvo
