#pragma once

#include <filesystem>

namespace tolvo {

// The folder of the application's resources (shaders, device meshes): $TOLVO_RESOURCE_DIR when
// set (tests), else "resources" beside the executable (build tree), else ../share/tolvo (install).
std::filesystem::path resourceDirectory();

} // namespace tolvo
