#pragma once

#include <filesystem>

namespace tolvo {

// True when `path` is a project package: a folder (not a link) named "*.tolvo" that holds a
// regular "document.json" (not a link). A stray "document.json" elsewhere makes no project.
bool isProjectPackage(const std::filesystem::path& path);

// True when `path`, or a folder above it, is a project package. Links are followed to where they
// lead first, since that is where files written through them end up; `path` need not exist.
bool isInsideProjectPackage(const std::filesystem::path& path);

} // namespace tolvo
