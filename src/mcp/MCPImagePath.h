#pragma once

// Reading the image file a tool argument names. Tools pass a path that `absolutePath` has
// already expanded and checked; the file is read only when it is a local regular file under the
// read size cap, opened without blocking, so a pipe, a device or a folder fails at once.

#include "model/ImageAsset.h"

#include <optional>
#include <string>

namespace tolvo::MCPTools {

// The image at `path` as a new asset (a new id, the file's name, its bytes as read and its
// extension in lower case, "png" without one). Nothing when nothing exists at the path, so the
// caller can word that case itself; throws ImageAsset::LoadError naming the file when what is
// there cannot be read or decoded.
std::optional<ImageAsset> loadImagePath(const std::string& path);

} // namespace tolvo::MCPTools
