#pragma once

#include "platform/document/FileWrapper.h"

#include <filesystem>

namespace tolvo {

// Writes a file or folder tree to `path` so that a crash, a kill or a power cut at any moment
// leaves either the old tree or the new one there, whole, never a mix: the new tree is written
// as a hidden sibling, flushed to disk, and swapped in with one atomic exchange (a plain rename
// when nothing is there yet); only then is the old tree removed, along with what earlier saves
// that were killed part-way left beside it. The hidden names fit the file system whatever the
// length of `path`'s own name (a long one is shortened and marked with a hash of it). A symbolic
// link at `path` is followed: the tree it names is replaced and the link stays a link.
// Throws std::filesystem::filesystem_error (and leaves what was at `path` untouched) when the
// new tree cannot be written, or a child name is not a valid file name.
void writePackage(const FileWrapper& wrapper, const std::filesystem::path& path);

} // namespace tolvo
