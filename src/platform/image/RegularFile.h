#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace tolvo {

inline constexpr std::uint64_t maximumReadFileSize = 256ull * 1024 * 1024;

// The whole contents of a regular file (a symbolic link to one is followed). Nothing for a
// missing file, a folder, a device, a pipe or socket, or a file larger than `maxBytes`; it never
// waits for a writer.
std::optional<std::vector<std::uint8_t>> readRegularFile(const std::filesystem::path& path,
    std::uint64_t maxBytes = maximumReadFileSize);

} // namespace tolvo
