#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tolvo {

// The projects the user opened or saved lately, kept in the user default "recentDocuments" as
// absolute paths, newest first, each once.
namespace RecentDocuments {

inline constexpr std::size_t limit = 10;

// `list` with `path` moved (or added) to the front, at most `limit` long.
std::vector<std::string> noting(std::vector<std::string> list, const std::string& path);

// How a path is kept: as it is when it is UTF-8 (as every path is on most systems); otherwise,
// as its bytes percent-encoded after "file://", so no byte is lost. Nothing back for a kept form
// that is neither.
std::string storedForm(const std::filesystem::path& path);
std::optional<std::filesystem::path> fromStoredForm(const std::string& stored);

std::vector<std::filesystem::path> load();
void note(const std::filesystem::path& path);

} // namespace RecentDocuments

} // namespace tolvo
