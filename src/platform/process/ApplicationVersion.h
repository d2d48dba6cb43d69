#pragma once

#include <string>

namespace tolvo {

// The application's version, as the build names it ("0.1.0"): shown in the welcome and About
// windows and told to assistants.
std::string applicationVersion();

} // namespace tolvo
