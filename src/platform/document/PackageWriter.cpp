#include "platform/document/PackageWriter.h"

#include "platform/document/FileDescriptor.h"
#include "platform/uuid/UUID.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <limits>
#include <signal.h>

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

// The longest file name the folder `parent` takes, in bytes.
std::size_t longestNameIn(int parent)
{
    const long limit = ::fpathconf(parent, _PC_NAME_MAX);
    return limit > 0 ? std::size_t(limit) : NAME_MAX;
}

std::size_t longestNameIn(const std::filesystem::path& parentPath)
{
    const long limit = ::pathconf(parentPath.c_str(), _PC_NAME_MAX);
    return limit > 0 ? std::size_t(limit) : NAME_MAX;
}

// What follows the stem in a hidden sibling's name at most: the longest purpose, a process id,
// "-" and a UUID.
constexpr std::size_t longestSiblingTail = sizeof("replaced-") - 1 + std::numeric_limits<pid_t>::digits10 + 1 + 1 + 36;

// A hash of a name that stays the same from run to run (FNV-1a), in 16 hexadecimal digits.
std::string nameHash(const std::string& name)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

// How every hidden sibling of `name` begins: ".<name>." while the longest sibling still fits in
// `longestName` bytes. A longer name keeps its first bytes (never part of a character) and adds a
// hash of the whole name, so its siblings fit too and are told apart from those of a name that
// begins alike.
std::string siblingStem(const std::string& name, std::size_t longestName)
{
    if (name.size() + 2 + longestSiblingTail <= longestName)
        return "." + name + ".";
    const std::string hash = nameHash(name);
    const std::size_t room = longestName - std::min(longestName, longestSiblingTail + hash.size() + 3);
    std::size_t kept = std::min(room, name.size());
    while (kept > 0 && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80)
        --kept;
    return "." + name.substr(0, kept) + "~" + hash + ".";
}

// A hidden name beside the target, unique to this process and call.
std::string siblingName(const std::string& stem, const char* purpose)
{
    return stem + purpose + "-" + std::to_string(::getpid()) + "-" + UUID().toString();
}

// The process that wrote the hidden sibling `entry` whose names begin with `stem`, or nothing
// when it is not one.
std::optional<pid_t> siblingWriter(const std::string& entry, const std::string& stem)
{
    if (entry.compare(0, stem.size(), stem) != 0)
        return std::nullopt;
    std::string_view rest = std::string_view(entry).substr(stem.size());
    for (std::string_view purpose : { "saving-", "replaced-" }) {
        if (rest.substr(0, purpose.size()) != purpose)
            continue;
        rest.remove_prefix(purpose.size());
        pid_t pid = 0;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
        if (error != std::errc() || pid <= 0 || end == rest.data() + rest.size() || *end != '-')
            return std::nullopt;
        return pid;
    }
    return std::nullopt;
}

// Removes the hidden siblings that saves killed part-way left beside `name`. Those of a process
// still running may belong to a save in progress and stay.
void removeLeftoversOfKilledSaves(const std::filesystem::path& parentPath, const std::string& name)
{
    const std::string stem = siblingStem(name, longestNameIn(parentPath));
    std::error_code error;
    std::vector<std::filesystem::path> leftovers;
    for (const auto& entry : std::filesystem::directory_iterator(parentPath, error)) {
        const std::optional<pid_t> writer = siblingWriter(entry.path().filename().string(), stem);
        if (writer && *writer != ::getpid() && ::kill(*writer, 0) != 0 && errno == ESRCH)
            leftovers.push_back(entry.path());
    }
    for (const std::filesystem::path& leftover : leftovers)
        removeQuietly(leftover);
}

// Where a save to `path` goes: a symbolic link there is followed, so the project it names is
// replaced and the link itself stays.
std::filesystem::path followLinks(std::filesystem::path path)
{
    for (int depth = 0; depth < 40; ++depth) {
        std::error_code error;
        if (!std::filesystem::is_symlink(path, error))
            return path;
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error)
            return path;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    errno = ELOOP;
    throwFileError("cannot follow link", path);
}

void writeResolved(const FileWrapper& wrapper, const std::filesystem::path& path);

} // namespace

void writePackage(const FileWrapper& wrapper, const std::filesystem::path& path)
{
    const std::filesystem::path resolved = followLinks(path);
    writeResolved(wrapper, resolved);
    std::filesystem::path parentPath = resolved.parent_path();
    removeLeftoversOfKilledSaves(parentPath.empty() ? "." : parentPath, resolved.filename().string());
}

namespace {

void writeResolved(const FileWrapper& wrapper, const std::filesystem::path& path)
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

    const std::string stem = siblingStem(name, longestNameIn(parent.get()));
    const std::string temporary = siblingName(stem, "saving");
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
        const std::string aside = siblingName(stem, "replaced");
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

} // namespace

} // namespace tolvo
