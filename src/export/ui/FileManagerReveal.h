#pragma once

#include <filesystem>
#include <vector>

namespace tolvo {

// Shows the files and folders selected in the desktop's file manager
// (org.freedesktop.FileManager1.ShowItems on the session bus); without one, opens `folder`.
void revealInFileManager(const std::vector<std::filesystem::path>& targets, const std::filesystem::path& folder);

} // namespace tolvo
