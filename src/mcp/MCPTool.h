#pragma once

// One tool of the assistant server: its name, description, argument schema and handler.

namespace tolvo {

struct MCPTool {};

} // namespace tolvo
