#include "platform/socket/UnixSocket.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tolvo {

std::optional<UnixSocketAddress> makeSocketAddress(const std::string& path)
{
    static_assert(maxSocketPathLength < sizeof(sockaddr_un::sun_path));
    if (path.empty() || path.size() > maxSocketPathLength)
        return std::nullopt;
    UnixSocketAddress result;
    result.address.sun_family = AF_UNIX;
    std::memcpy(result.address.sun_path, path.data(), path.size());
    result.address.sun_path[path.size()] = '\0';
    result.length = sizeof(sockaddr_un);
    return result;
}

int makeStreamSocket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0); }

int connectUnixSocket(const std::string& path)
{
    const std::optional<UnixSocketAddress> address = makeSocketAddress(path);
    if (!address)
        return -1;
    const int fd = makeStreamSocket();
    if (fd < 0)
        return -1;
    int result;
    do {
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address->address), address->length);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool writeAll(int fd, const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    bool isSocket = true;
    while (size > 0) {
        ssize_t n = isSocket ? ::send(fd, bytes, size, MSG_NOSIGNAL) : ::write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (isSocket && errno == ENOTSOCK) {
                isSocket = false;
                continue;
            }
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

long readSome(int fd, void* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0 || errno != EINTR)
            return static_cast<long>(n);
    }
}

namespace {

std::optional<ucred> peerCredentials(int fd)
{
    ucred credentials {};
    socklen_t length = sizeof(credentials);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof(credentials))
        return std::nullopt;
    return credentials;
}

} // namespace

std::optional<uid_t> peerUserID(int fd)
{
    if (auto credentials = peerCredentials(fd))
        return credentials->uid;
    return std::nullopt;
}

std::optional<pid_t> peerProcessID(int fd)
{
    if (auto credentials = peerCredentials(fd); credentials && credentials->pid > 0)
        return credentials->pid;
    return std::nullopt;
}

} // namespace tolvo
