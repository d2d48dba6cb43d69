#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tolvo {

class TolvoFile;

// Where a project that could not be saved waits when the application is ended from outside (a
// signal, the session closing): "Unsaved" in the application's data folder, one normal project
// package each, written atomically. The next launch opens them again as untitled projects.
namespace UnsavedProjects {

std::filesystem::path folder();

// Writes the current state of `file` into the folder: over `previous` when the project already
// has a copy there, else as "<name>.tolvo" (numbered when taken). Returns where it went; throws
// what writing throws.
std::filesystem::path keep(TolvoFile& file, const std::string& name, const std::filesystem::path* previous = nullptr);

// The kept packages, oldest first.
std::vector<std::filesystem::path> list();

// Removes a kept package once it is saved elsewhere or its edits are thrown away.
void discard(const std::filesystem::path& copy);

} // namespace UnsavedProjects

} // namespace tolvo
