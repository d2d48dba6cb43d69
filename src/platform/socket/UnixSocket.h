#pragma once

#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>

#include <cstddef>
#include <optional>
#include <string>

namespace tolvo {

// A Unix-domain socket address and the length to pass with it.
struct UnixSocketAddress {
    sockaddr_un address {};
    socklen_t length = 0;
};

// The longest socket path accepted, in bytes: the most that fits, with its NUL, into the smallest
// path field among the systems the protocol's clients run on, so one path works for all of them.
inline constexpr std::size_t maxSocketPathLength = 103;

// The address of `path`, or nothing when the path is longer than `maxSocketPathLength` or empty.
std::optional<UnixSocketAddress> makeSocketAddress(const std::string& path);

// A new Unix-domain stream socket (close-on-exec), or -1.
int makeStreamSocket();

// One attempt to connect to the socket at `path`; the connected descriptor, or -1.
int connectUnixSocket(const std::string& path);

// Writes every byte, looping over partial writes and retrying interrupted ones. Sockets are
// written without raising SIGPIPE. False on any other error; true for no bytes.
bool writeAll(int fd, const void* data, std::size_t size);
inline bool writeAll(int fd, const std::string& bytes) { return writeAll(fd, bytes.data(), bytes.size()); }

// Reads up to `size` bytes, retrying interrupted reads: the count, 0 at the end, -1 on error.
long readSome(int fd, void* buffer, std::size_t size);

// The effective user id of the process at the other end of a connected socket, or nothing when
// it cannot be read.
std::optional<uid_t> peerUserID(int fd);

// The process at the other end of a connected socket (for a client: the one that listens).
std::optional<pid_t> peerProcessID(int fd);

} // namespace tolvo
