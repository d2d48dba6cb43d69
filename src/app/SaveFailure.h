#pragma once

#include <exception>
#include <filesystem>
#include <string>

namespace tolvo {

// Why saving to `destination` failed, in words for the user that stay the same while the cause
// does (so a save that keeps failing for one reason is reported once): a folder that can't be
// written to, a full disk, a folder that went away; any other error as it describes itself.
std::string describeSaveFailure(const std::exception& error, const std::filesystem::path& destination);

} // namespace tolvo
