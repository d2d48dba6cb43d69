#include "export/AtomicFileWriter.h"

#include "platform/document/FileDescriptor.h"
#include "platform/localized/Localized.h"
#include "platform/uuid/UUID.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace tolvo {

namespace {

std::string reason(int error)
{
    return std::strerror(error);
}

[[noreturn]] void fail(const std::filesystem::path& path, int error)
{
    if (error == ENAMETOOLONG)
        throw ExportWriteError(localized("The name \u201C%@\u201D is too long for the file system of \u201C%@\u201D.",
                                         path.filename().string(), path.parent_path().string()));
    throw ExportWriteError(localized("Couldn\u2019t write \u201C%@\u201D: %@", path.string(), reason(error)));
}

std::size_t longestName(int folder)
{
    const long limit = ::fpathconf(folder, _PC_NAME_MAX);
    return limit > 0 ? std::size_t(limit) : NAME_MAX;
}

void writeAll(int fd, const std::vector<std::uint8_t>& bytes, const std::filesystem::path& path)
{
    const std::uint8_t* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(path, errno);
        }
        data += n;
        left -= std::size_t(n);
    }
}

} // namespace

void AtomicFileWriter::write(const std::filesystem::path& folder, const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    const std::filesystem::path target = folder / name;
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos || name.find('\0') != std::string::npos)
        fail(target, EINVAL);
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory)
        fail(target, errno);
    if (name.size() > longestName(directory.get()))
        fail(target, ENAMETOOLONG);

    // A short temporary name, so a target name near the limit still gets one.
    std::string temporary;
    FileDescriptor file;
    for (int attempt = 0; attempt < 8 && !file; ++attempt) {
        temporary = ".tolvo-" + UUID().toString() + ".tmp";
        file = FileDescriptor(::openat(directory.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!file && errno != EEXIST)
            fail(target, errno);
    }
    if (!file)
        fail(target, EEXIST);
    try {
        writeAll(file.get(), bytes, target);
        if (::fsync(file.get()) != 0)
            fail(target, errno);
        file = FileDescriptor();
        // rename replaces whatever entry has the name, a symbolic link included, never its target.
        if (::renameat(directory.get(), temporary.c_str(), directory.get(), name.c_str()) != 0)
            fail(target, errno);
    } catch (...) {
        ::unlinkat(directory.get(), temporary.c_str(), 0);
        throw;
    }
}

void AtomicFileWriter::createFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        if (error.value() == ENAMETOOLONG)
            fail(folder, ENAMETOOLONG);
        throw ExportWriteError(localized("Couldn\u2019t create the folder \u201C%@\u201D: %@", folder.string(), error.message()));
    }
}

} // namespace tolvo
