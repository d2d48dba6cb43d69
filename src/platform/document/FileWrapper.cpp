/*
 * Reads a file or a whole folder into memory and gives access to the result. The read entry point
 * opens the path and inspects the open descriptor, then either loads the bytes or walks the folder
 * recursively, opening entries relative to the parent's descriptor so that a renamed parent cannot
 * redirect the walk. A wrapper holds shared bytes or a shared map of children, and the accessors
 * tell the two apart by which one the variant holds.
 */
#include "platform/document/FileWrapper.h"

#include "platform/document/FileDescriptor.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace tolvo {

namespace {

std::shared_ptr<const FileWrapper::Bytes> readContents(const FileDescriptor& file, const std::filesystem::path& path, const struct stat& info)
{
    auto contents = std::make_shared<FileWrapper::Bytes>();
    // The size may change while we read; read to the end either way.
    std::size_t capacity = static_cast<std::size_t>(info.st_size) + 1;
    contents->resize(capacity);
    std::size_t filled = 0;
    for (;;) {
        // One spare byte lets an unchanged file finish without growing: 10 bytes get room for 11,
        // the first read can fill 10 and the next returns 0. If the file has grown to fill all 11,
        // the buffer doubles to 22.
        if (filled == capacity) {
            capacity *= 2;
            contents->resize(capacity);
        }
        const ssize_t n = ::read(file.get(), contents->data() + filled, capacity - filled);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwFileError("cannot read", path);
        }
        if (n == 0)
            break;
        filled += static_cast<std::size_t>(n);
    }
    // Drops the unused room, so the size is what was read and not what fstat reported.
    contents->resize(filled);
    return contents;
}

FileWrapper readDirectory(FileDescriptor directory, const std::filesystem::path& path)
{
    // fdopendir takes the descriptor over; a duplicate keeps ours for the *at calls.
    const int listing = ::dup(directory.get());
    if (listing < 0)
        throwFileError("cannot list", path);
    DIR* stream = ::fdopendir(listing);
    if (!stream) {
        ::close(listing);
        throwFileError("cannot list", path);
    }
    // Names are collected first so the listing stream is closed before descending; otherwise each
    // level would hold one more descriptor open.
    std::vector<std::string> names;
    // readdir returns null both at the end and on failure, and only errno tells them apart.
    errno = 0;
    while (const dirent* entry = ::readdir(stream)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    // Saved because closedir may change errno.
    const int listError = errno;
    ::closedir(stream);
    if (listError != 0) {
        errno = listError;
        throwFileError("cannot list", path);
    }

    FileWrapper::Children children;
    for (const std::string& name : names) {
        const std::filesystem::path childPath = path / name;
        struct stat info {};
        // Looks at the entry itself, so a symbolic link shows up as a link, matches neither branch
        // below and is left out.
        if (::fstatat(directory.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                continue; // removed while we read
            throwFileError("cannot inspect", childPath);
        }
        if (S_ISDIR(info.st_mode)) {
            FileDescriptor child(::openat(directory.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!child) {
                if (errno == ENOENT || errno == ELOOP || errno == ENOTDIR)
                    continue; // replaced by something else while we read
                throwFileError("cannot open", childPath);
            }
            children.emplace(name, readDirectory(std::move(child), childPath));
        } else if (S_ISREG(info.st_mode)) {
            // O_NONBLOCK keeps a pipe swapped in after the check from blocking the open.
            FileDescriptor child(::openat(directory.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
            if (!child) {
                if (errno == ENOENT || errno == ELOOP)
                    continue;
                throwFileError("cannot open", childPath);
            }
            // The name may point to another file since fstatat, so the type and size are taken
            // again from what was opened.
            struct stat opened {};
            if (::fstat(child.get(), &opened) != 0)
                throwFileError("cannot inspect", childPath);
            if (!S_ISREG(opened.st_mode))
                continue;
            children.emplace(name, FileWrapper::regularFile(readContents(child, childPath, opened)));
        }
    }
    return FileWrapper::directory(std::move(children));
}

} // namespace

FileWrapper FileWrapper::regularFile(std::shared_ptr<const Bytes> contents)
{
    // Null becomes an empty file, so a null from regularFileContents means a folder and nothing
    // else.
    return FileWrapper(contents ? std::move(contents) : std::make_shared<const Bytes>());
}

FileWrapper FileWrapper::regularFile(std::string_view contents)
{
    return FileWrapper(std::make_shared<const Bytes>(contents.begin(), contents.end()));
}

FileWrapper FileWrapper::directory(Children children)
{
    return FileWrapper(std::make_shared<const Children>(std::move(children)));
}

const FileWrapper::Bytes* FileWrapper::regularFileContents() const
{
    const auto* contents = std::get_if<std::shared_ptr<const Bytes>>(&m_content);
    return contents ? contents->get() : nullptr;
}

const std::shared_ptr<const FileWrapper::Bytes>& FileWrapper::sharedContents() const
{
    // Gives the returned reference something that outlives the call when this is a folder.
    static const std::shared_ptr<const Bytes> none;
    const auto* contents = std::get_if<std::shared_ptr<const Bytes>>(&m_content);
    return contents ? *contents : none;
}

const FileWrapper::Children* FileWrapper::fileWrappers() const
{
    const auto* children = std::get_if<std::shared_ptr<const Children>>(&m_content);
    return children ? children->get() : nullptr;
}

const FileWrapper* FileWrapper::child(std::string_view name) const
{
    const Children* children = fileWrappers();
    if (!children)
        return nullptr;
    const auto it = children->find(std::string(name));
    // The pointer leads into the shared map, so it is valid only while some copy of this wrapper
    // keeps that map alive.
    return it == children->end() ? nullptr : &it->second;
}

FileWrapper FileWrapper::read(const std::filesystem::path& path)
{
    // Without O_NONBLOCK, opening a pipe would wait for a writer before the type check below could
    // refuse it.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file)
        throwFileError("cannot open", path);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        throwFileError("cannot inspect", path);
    if (S_ISDIR(info.st_mode))
        return readDirectory(std::move(file), path);
    if (S_ISREG(info.st_mode))
        return regularFile(readContents(file, path, info));
    // No system call failed here, so errno is set for throwFileError to report.
    errno = EINVAL;
    throwFileError("not a regular file or folder", path);
}

bool FileWrapper::isValidChildName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
        && name.find('\0') == std::string_view::npos;
}

} // namespace tolvo
