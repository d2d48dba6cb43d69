#include "app/InstanceChannel.h"

#include "mcp/MCPSocketPath.h"
#include "platform/logging/Logging.h"
#include "platform/socket/UnixSocket.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace tolvo {

namespace fs = std::filesystem;

namespace {

constexpr char acknowledgement = '1';
// How long either side waits for the other before giving up on it.
constexpr int peerTimeoutMs = 5000;

bool waitFor(int fd, short events, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return false;
        pollfd entry { fd, events, 0 };
        const int ready = ::poll(&entry, 1, static_cast<int>(left));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

bool makePrivateFolder(const fs::path& folder)
{
    std::string partial;
    for (const fs::path& part : folder) {
        partial = (fs::path(partial) / part).string();
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
}

} // namespace

std::string InstanceChannel::defaultSocketPath() { return (fs::path(mcpSocketPath()).parent_path() / "instance.sock").string(); }

std::string InstanceChannel::encode(const std::vector<fs::path>& paths)
{
    std::string message;
    for (const fs::path& path : paths) {
        message += path.string();
        message += '\0';
    }
    return message;
}

std::optional<std::vector<fs::path>> InstanceChannel::decode(const std::string& message)
{
    if (message.size() > messageLimit || (!message.empty() && message.back() != '\0'))
        return std::nullopt;
    std::vector<fs::path> paths;
    std::size_t start = 0;
    while (start < message.size()) {
        const std::size_t end = message.find('\0', start);
        fs::path path(message.substr(start, end - start));
        if (!path.is_absolute())
            return std::nullopt;
        paths.push_back(std::move(path));
        start = end + 1;
    }
    return paths;
}

bool InstanceChannel::handOver(const std::string& socketPath, const std::vector<fs::path>& paths)
{
    const int fd = connectUnixSocket(socketPath);
    if (fd < 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(peerTimeoutMs);
    char reply = 0;
    // Paths go only to an application of this same user.
    const bool taken = peerUserID(fd) == ::getuid() && writeAll(fd, encode(paths)) && ::shutdown(fd, SHUT_WR) == 0
        && waitFor(fd, POLLIN, deadline) && readSome(fd, &reply, 1) == 1 && reply == acknowledgement;
    ::close(fd);
    return taken;
}

InstanceChannel::InstanceChannel(Handler handler, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{
}

InstanceChannel::~InstanceChannel() { stop(); }

bool InstanceChannel::listen(const std::string& socketPath)
{
    const auto address = makeSocketAddress(socketPath);
    if (!address || !makePrivateFolder(fs::path(socketPath).parent_path())) {
        qCWarning(tolvoDocumentLog, "Couldn't make the instance socket %s", socketPath.c_str());
        return false;
    }
    // A socket file stays behind when an earlier run was killed; it goes only when nobody answers.
    if (const int probe = connectUnixSocket(socketPath); probe >= 0) {
        ::close(probe);
        qCWarning(tolvoDocumentLog, "Another instance listens on %s", socketPath.c_str());
        return false;
    }
    ::unlink(socketPath.c_str());
    const int fd = makeStreamSocket();
    if (fd < 0)
        return false;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address->address), address->length) != 0 || ::chmod(socketPath.c_str(), 0600) != 0
        || ::listen(fd, 8) != 0 || ::fcntl(fd, F_SETFL, O_NONBLOCK) != 0) {
        qCWarning(tolvoDocumentLog, "Couldn't listen on %s: errno %d", socketPath.c_str(), errno);
        ::close(fd);
        return false;
    }
    m_descriptor = fd;
    m_socketPath = socketPath;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &InstanceChannel::accept);
    return true;
}

void InstanceChannel::accept()
{
    const int client = ::accept4(m_descriptor, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0)
        return;
    // A start sends a few paths and closes its side at once, so a short bounded read on the main
    // thread is enough; anyone slower, larger or of another user is dropped.
    std::string message;
    bool complete = false;
    if (peerUserID(client) == ::getuid()) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(peerTimeoutMs);
        char buffer[4096];
        while (message.size() <= messageLimit && waitFor(client, POLLIN, deadline)) {
            const long count = readSome(client, buffer, sizeof(buffer));
            if (count <= 0) {
                complete = count == 0;
                break;
            }
            message.append(buffer, static_cast<std::size_t>(count));
        }
    }
    std::optional<std::vector<fs::path>> paths;
    if (complete)
        paths = decode(message);
    if (paths) {
        writeAll(client, &acknowledgement, 1);
    } else {
        qCWarning(tolvoDocumentLog, "Ignored a malformed message on the instance socket");
    }
    ::close(client);
    if (paths)
        m_handler(*paths);
}

void InstanceChannel::stop()
{
    if (m_descriptor < 0)
        return;
    delete m_notifier;
    m_notifier = nullptr;
    ::close(m_descriptor);
    m_descriptor = -1;
    ::unlink(m_socketPath.c_str());
}

} // namespace tolvo
