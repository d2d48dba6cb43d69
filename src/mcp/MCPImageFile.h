#pragma once

// Reading an image file that a tool argument names.

#include "model/ImageAsset.h"

#include <string>

namespace tolvo::MCPTools {

// A new image asset from the file at `path` (already made absolute by `absolutePath`). Nothing
// at the path fails with `missingMessage`; anything but a readable regular image file under the
// size cap (a folder, a pipe, a device, a text file) throws ImageAsset::LoadError at once,
// without waiting on the file.
ImageAsset readImageArgumentFile(const std::string& path, const std::string& missingMessage);

} // namespace tolvo::MCPTools
