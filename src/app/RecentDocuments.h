#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tolvo {

// The projects the user opened or saved lately, kept in the user default "recentDocuments" as
// absolute paths, newest first, each once.
namespace RecentDocuments {

inline constexpr std::size_t limit = 10;

// `list` with `path` moved (or added) to the front, at most `limit` long.
std::vector<std::string> noting(std::vector<std::string> list, const std::string& path);

std::vector<std::string> load();
void note(const std::string& path);

} // namespace RecentDocuments

} // namespace tolvo
