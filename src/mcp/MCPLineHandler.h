#pragma once

#include "platform/async/Task.h"

#include <functional>
#include <optional>
#include <string>

namespace tolvo {

// What answers one request line (without its newline): the reply line without a newline, or
// nothing. Runs on the main thread.
using MCPLineHandler = std::function<Task<std::optional<std::string>>(std::string)>;

} // namespace tolvo
