#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace tolvo {

// A file of an export that could not be written or a folder that could not be made; the message
// names the file or folder and says why.
class ExportWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes whole files so that a reader never sees a partial one: the bytes go into a temporary
// file in the same folder, which is then renamed over the target. A symbolic link at the target
// is replaced, never written through; a name longer than the folder's file system allows fails
// before anything is written.
class AtomicFileWriter {
public:
    // Writes `bytes` to `folder`/`name`; throws ExportWriteError. Any thread.
    static void write(const std::filesystem::path& folder, const std::string& name, const std::vector<std::uint8_t>& bytes);

    // Makes `folder` with any missing folders above it; an existing folder is fine. Throws
    // ExportWriteError.
    static void createFolder(const std::filesystem::path& folder);
};

} // namespace tolvo
