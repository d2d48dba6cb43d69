#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tolvo {

// The path of this process's own executable, or nothing when it cannot be read.
std::optional<std::string> currentExecutablePath();

// Starts `executable` with `arguments` (the program name first) in a session of its own, with its
// standard streams on /dev/null and this process's environment, and does not wait for it.
// False when it could not be started.
bool startDetachedProcess(const std::string& executable, const std::vector<std::string>& arguments);

} // namespace tolvo
