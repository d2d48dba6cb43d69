#include "platform/document/PackageWriter.h"

#include "platform/document/FileDescriptor.h"
#include "platform/uuid/UUID.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tolvo {

namespace {

void syncOrThrow(const FileDescriptor& fd, const std::filesystem::path& path)
{
    if (::fsync(fd.get()) != 0)
        throwFileError("cannot flush", path);
}

void writeFile(int parent, const std::string& name, const FileWrapper::Bytes& contents, const std::filesystem::path& path)
{
    FileDescriptor file(::openat(parent, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!file)
        throwFileError("cannot create", path);
    const std::uint8_t* bytes = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        const ssize_t n = ::write(file.get(), bytes, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwFileError("cannot write", path);
        }
        bytes += n;
        left -= static_cast<std::size_t>(n);
    }
    syncOrThrow(file, path);
}

void writeTree(int parent, const std::string& name, const FileWrapper& wrapper, const std::filesystem::path& path)
{
    if (const FileWrapper::Bytes* contents = wrapper.regularFileContents()) {
        writeFile(parent, name, *contents, path);
        return;
    }
    if (::mkdirat(parent, name.c_str(), 0777) != 0)
        throwFileError("cannot create folder", path);
    FileDescriptor directory(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!directory)
        throwFileError("cannot open", path);
    for (const auto& [childName, child] : *wrapper.fileWrappers()) {
        if (!FileWrapper::isValidChildName(childName)) {
            errno = EINVAL;
            throwFileError("invalid file name", path / childName);
        }
        writeTree(directory.get(), childName, child, path / childName);
    }
    // The folder's own entries must be on disk before it can be swapped in.
    syncOrThrow(directory, path);
}

void removeQuietly(const std::filesystem::path& path)
{
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored); // never follows links
}

// A hidden name beside the target, unique to this process and call.
std::string siblingName(const std::string& name, const char* purpose)
{
    return "." + name + "." + purpose + "-" + std::to_string(::getpid()) + "-" + UUID().toString();
}

} // namespace

void writePackage(const FileWrapper& wrapper, const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    if (!FileWrapper::isValidChildName(name)) {
        errno = EINVAL;
        throwFileError("invalid file name", path);
    }
    std::filesystem::path parentPath = path.parent_path();
    if (parentPath.empty())
        parentPath = ".";
    FileDescriptor parent(::open(parentPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent)
        throwFileError("cannot open folder", parentPath);

    const std::string temporary = siblingName(name, "saving");
    const std::filesystem::path temporaryPath = parentPath / temporary;
    try {
        writeTree(parent.get(), temporary, wrapper, temporaryPath);
    } catch (...) {
        removeQuietly(temporaryPath);
        throw;
    }

    // After the exchange the temporary name holds the old tree.
    bool swapped = ::renameat2(parent.get(), temporary.c_str(), parent.get(), name.c_str(), RENAME_EXCHANGE) == 0;
    if (!swapped && errno == ENOENT) {
        if (::renameat2(parent.get(), temporary.c_str(), parent.get(), name.c_str(), RENAME_NOREPLACE) != 0) {
            const int error = errno;
            removeQuietly(temporaryPath);
            errno = error;
            throwFileError("cannot move into place", path);
        }
        syncOrThrow(parent, parentPath);
        return;
    }
    if (!swapped && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without exchange: move the old tree aside first. A crash in between
        // leaves both trees whole, the old one under its hidden name.
        const std::string aside = siblingName(name, "replaced");
        if (::renameat(parent.get(), name.c_str(), parent.get(), aside.c_str()) != 0) {
            const int error = errno;
            removeQuietly(temporaryPath);
            errno = error;
            throwFileError("cannot move aside", path);
        }
        if (::renameat(parent.get(), temporary.c_str(), parent.get(), name.c_str()) != 0) {
            const int error = errno;
            ::renameat(parent.get(), aside.c_str(), parent.get(), name.c_str());
            removeQuietly(temporaryPath);
            errno = error;
            throwFileError("cannot move into place", path);
        }
        syncOrThrow(parent, parentPath);
        removeQuietly(parentPath / aside);
        return;
    }
    if (!swapped) {
        const int error = errno;
        removeQuietly(temporaryPath);
        errno = error;
        throwFileError("cannot move into place", path);
    }
    syncOrThrow(parent, parentPath);
    removeQuietly(temporaryPath);
}

} // namespace tolvo
