#include "mcp/MCPSocketListener.h"

#include "mcp/MCPConnection.h"
#include "mcp/MCPServer.h"
#include "mcp/MCPSocketPath.h"
#include "platform/logging/Logging.h"
#include "platform/socket/UnixSocket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace tolvo {

namespace {

// Creates `folder` and any missing parents, each new one private to the user. A folder that
// already exists keeps its permissions. Returns the error's description, or nothing.
std::optional<std::string> createPrivateFolders(const std::filesystem::path& folder)
{
    std::filesystem::path partial;
    for (const auto& component : folder) {
        partial /= component;
        if (::mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST)
            continue;
        return std::strerror(errno);
    }
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return std::strerror(errno);
    if (!S_ISDIR(info.st_mode))
        return std::strerror(ENOTDIR);
    return std::nullopt;
}

// Binds `fd` to a socket file at `path` that only the user can open, without the process-wide
// umask (other threads may be creating files meanwhile): the socket is made in a fresh private
// folder beside `path`, made 0600 there, then moved into place. An existing file at `path` is
// never replaced. Returns 0, or the errno of the step that failed.
int bindPrivately(int fd, const std::string& path)
{
    const std::filesystem::path target(path);
    std::string folderTemplate = (target.parent_path() / ".XXXXXX").string();
    if (!::mkdtemp(folderTemplate.data()))
        return errno;
    const std::filesystem::path privateFolder(folderTemplate);
    const std::string staging = (privateFolder / "s").string();
    int error = 0;
    const std::optional<UnixSocketAddress> address = makeSocketAddress(staging);
    if (!address)
        error = ENAMETOOLONG;
    else if (::bind(fd, reinterpret_cast<const sockaddr*>(&address->address), address->length) != 0
             || ::chmod(staging.c_str(), 0600) != 0
             || ::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0)
        error = errno;
    ::unlink(staging.c_str());
    ::rmdir(privateFolder.c_str());
    return error;
}

} // namespace

MCPSocketListener::MCPSocketListener(std::shared_ptr<MCPServer> server)
    : MCPSocketListener(MCPLineHandler([server = std::move(server)](std::string line) {
        return server->handleLine(std::move(line));
    }))
{
}

MCPSocketListener::MCPSocketListener(MCPLineHandler handler)
    : m_handler(std::move(handler))
{
}

MCPSocketListener::~MCPSocketListener() { stop(); }

void MCPSocketListener::start()
{
    if (m_listenDescriptor >= 0)
        return;
    const std::string path = mcpSocketPath();
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (auto error = createPrivateFolders(folder)) {
        qCCritical(tolvoMCPLog, "Couldn't create %s: %s", folder.c_str(), error->c_str());
        return;
    }
    const std::optional<UnixSocketAddress> address = makeSocketAddress(path);
    if (!address) {
        qCCritical(tolvoMCPLog, "Socket path is too long: %s", path.c_str());
        return;
    }

    struct stat existing {};
    if (::lstat(path.c_str(), &existing) == 0) {
        // A socket that still answers belongs to another running instance: leave it serving.
        if (const int probe = connectUnixSocket(path); probe >= 0) {
            ::close(probe);
            qCWarning(tolvoMCPLog, "Another Tolvo is already serving assistants on %s; this one runs without the assistant server.", path.c_str());
            return;
        }
        ::unlink(path.c_str()); // a stale socket of an earlier run
    }

    const int fd = makeStreamSocket();
    if (fd < 0)
        return;
    // The socket file is created private, never briefly open to others.
    const int bindError = bindPrivately(fd, path);
    const bool bound = bindError == 0;
    struct stat created {};
    const bool listening = bound
        && ::lstat(path.c_str(), &created) == 0
        && ::listen(fd, 8) == 0;
    if (!listening) {
        qCCritical(tolvoMCPLog, "Couldn't listen on %s: errno %d", path.c_str(), bound ? errno : bindError);
        if (bound)
            ::unlink(path.c_str());
        ::close(fd);
        return;
    }
    m_wakeDescriptor = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wakeDescriptor < 0) {
        qCCritical(tolvoMCPLog, "Couldn't listen on %s: errno %d", path.c_str(), errno);
        ::unlink(path.c_str());
        ::close(fd);
        return;
    }
    m_listenDescriptor = fd;
    m_socketPath = path;
    m_socketDevice = created.st_dev;
    m_socketInode = created.st_ino;
    m_acceptThread = std::thread([this] { acceptLoop(); });
    qCInfo(tolvoMCPLog, "MCP listening on %s", path.c_str());
}

void MCPSocketListener::stop()
{
    if (m_acceptThread.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t ignored = ::write(m_wakeDescriptor, &one, sizeof(one));
        m_acceptThread.join();
    }
    if (m_wakeDescriptor >= 0) {
        ::close(m_wakeDescriptor);
        m_wakeDescriptor = -1;
    }
    if (m_listenDescriptor < 0)
        return;
    ::close(m_listenDescriptor);
    m_listenDescriptor = -1;
    // Another instance may have taken the path over since; its socket is not ours to remove.
    struct stat current {};
    if (::lstat(m_socketPath.c_str(), &current) == 0 && current.st_dev == m_socketDevice && current.st_ino == m_socketInode)
        ::unlink(m_socketPath.c_str());
}

void MCPSocketListener::acceptLoop()
{
    pollfd watched[2] = { { m_listenDescriptor, POLLIN, 0 }, { m_wakeDescriptor, POLLIN, 0 } };
    for (;;) {
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (watched[1].revents != 0)
            return;
        if (watched[0].revents & POLLIN)
            acceptConnection();
    }
}

void MCPSocketListener::acceptConnection()
{
    const int client = ::accept4(m_listenDescriptor, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0)
        return;
    const std::optional<uid_t> peer = peerUserID(client);
    if (!peer || *peer != ::getuid()) {
        ::close(client);
        return;
    }
    if (m_connections->fetch_add(1) >= maxConnections) {
        m_connections->fetch_sub(1);
        ::close(client);
        return;
    }
    MCPConnection::start(client, m_handler, [connections = m_connections] { connections->fetch_sub(1); });
}

} // namespace tolvo
