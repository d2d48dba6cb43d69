/*
 * Takes an exclusive flock without waiting, on a file in a folder first made private to the user,
 * and keeps the descriptor only once the lock is held.
 */
#include "app/InstanceLock.h"

#include "platform/logging/Logging.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tolvo {

namespace fs = std::filesystem;

bool makePrivateFolder(const fs::path& folder)
{
    fs::path partial;
    for (const fs::path& part : folder) {
        partial /= part;
        // A folder that already exists is no error, so this walks down from the root and makes
        // only what is missing.
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat info {};
    // A symbolic link in the folder's place is refused, and the owner is checked before any chmod.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return false;
    // Mode 0755 leaves 055 under the mask and is changed to 0700; 0700 leaves 0 and stays.
    return (info.st_mode & 077) == 0 || ::chmod(folder.c_str(), 0700) == 0;
}

InstanceLock::~InstanceLock()
{
    // Closing lets go of the lock. The file stays: were it removed, two starts could each lock a
    // different file at the same path.
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

InstanceLock::Outcome InstanceLock::tryTake(const fs::path& path)
{
    if (m_descriptor >= 0)
        return Outcome::taken;
    if (!makePrivateFolder(path.parent_path())) {
        qCWarning(tolvoDocumentLog, "Couldn't make the folder of %s", path.c_str());
        return Outcome::failed;
    }
    // Close-on-exec: a program this one starts must not hold the lock after it ends.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        qCWarning(tolvoDocumentLog, "Couldn't open %s: %s", path.c_str(), std::strerror(errno));
        return Outcome::failed;
    }
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // Kept because close may change errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return Outcome::heldElsewhere;
        qCWarning(tolvoDocumentLog, "Couldn't lock %s: %s", path.c_str(), std::strerror(error));
        return Outcome::failed;
    }
    m_descriptor = fd;
    return Outcome::taken;
}

} // namespace tolvo
