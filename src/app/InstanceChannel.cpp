/*
 * Passes the paths of a new start to the application already running, over a Unix socket. A start
 * goes through claimOrHandOver, which tries the lock and, while another process holds it, sends
 * the encoded paths with handOver until a deadline. On the listening side, accept makes a Peer for
 * each connection it keeps, the peer's notifier gathers bytes on the event loop, and finish
 * decodes them, answers and calls the handler. The sender closing its writing side marks the end
 * of a message, and one byte back confirms it. The lock must be held before listen is called,
 * because listen removes a socket it finds at its path.
 */
#include "app/InstanceChannel.h"

#include "app/InstanceLock.h"
#include "mcp/MCPSocketPath.h"
#include "platform/logging/Logging.h"
#include "platform/socket/UnixSocket.h"

#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

namespace tolvo {

namespace fs = std::filesystem;

namespace {

constexpr char acknowledgement = '1';
// Starts waiting for their turn at once are many (a desktop opening ten files): none is refused.
constexpr int listenBacklog = 64;
// At most this many starts are heard at a time; any more are dropped and try again.
constexpr int peerLimit = 32;

// Works out the time left anew in each round, so a signal that interrupts poll doesn't lengthen
// the wait. A poll that times out goes round again and ends at the check. Less than a millisecond
// counts as nothing left: 0.6 ms is cut to 0.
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

} // namespace

// One start being heard: its descriptor, what it sent so far, and its time limit.
class InstanceChannel::Peer : public QObject {
public:
    Peer(int fd, QObject* parent)
        : QObject(parent)
        , descriptor(fd)
        , notifier(fd, QSocketNotifier::Read, this)
    {
        timer.setSingleShot(true);
    }
    ~Peer() override
    {
        // Switched off before the close, so the event loop doesn't watch a closed descriptor, or
        // one whose number has been given out again.
        notifier.setEnabled(false);
        ::close(descriptor);
    }

    int descriptor;
    std::string message;
    // Also a child of the peer, but as a member it is destroyed before the QObject base and leaves
    // the child list then, so it isn't deleted twice.
    QSocketNotifier notifier;
    QTimer timer;
};

fs::path InstanceChannel::defaultFolder()
{
    // Only an absolute XDG_RUNTIME_DIR counts, as the XDG rules say.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/')
        return fs::path(runtime) / "dev.fernhollow.tolvo";
    // Reached when the variable is unset, empty or relative.
    return fs::path(mcpSocketPath()).parent_path();
}

// Each path ends with a zero byte, which no path can contain: "/a/b" and "/c" make 4 + 1 + 2 + 1 =
// 8 bytes. An empty list makes an empty message.
std::string InstanceChannel::encode(const std::vector<fs::path>& paths)
{
    std::string message;
    for (const fs::path& path : paths) {
        message += path.native();
        message += '\0';
    }
    return message;
}

std::optional<std::vector<fs::path>> InstanceChannel::decode(const std::string& message)
{
    // A last byte other than zero means a path was cut short. With a zero at the end, each find
    // below has a match: for the 8 bytes of "/a/b" and "/c", `start` goes 0, 5, 8 and the loop
    // ends.
    if (message.size() > messageLimit || (!message.empty() && message.back() != '\0'))
        return std::nullopt;
    std::vector<fs::path> paths;
    std::size_t start = 0;
    while (start < message.size()) {
        const std::size_t end = message.find('\0', start);
        fs::path path(message.substr(start, end - start));
        // One relative or empty path refuses the whole message, so the handler doesn't get part of
        // a list.
        if (!path.is_absolute())
            return std::nullopt;
        paths.push_back(std::move(path));
        start = end + 1;
    }
    return paths;
}

bool InstanceChannel::handOver(const std::string& socketPath, const std::vector<fs::path>& paths, std::chrono::steady_clock::time_point deadline)
{
    const int fd = connectUnixSocket(socketPath);
    if (fd < 0)
        return false;
    // Each step below runs only if the one before it worked. The shutdown matters: the primary
    // takes end-of-stream as the end of the message, and without it would wait until its peer
    // timer ran out.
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
    // lstat doesn't follow links, so a symbolic link at the path counts as no socket and stays.
    struct stat existing {};
    if (::lstat(socketPath.c_str(), &existing) == 0) {
        if (!S_ISSOCK(existing.st_mode)) {
            qCWarning(tolvoDocumentLog, "Something that is no socket stands at %s; it is left alone", socketPath.c_str());
            return false;
        }
        ::unlink(socketPath.c_str());
    }
    const int fd = makeStreamSocket();
    if (fd < 0)
        return false;
    // The folder is the user's alone, so the socket is never open to others, even before chmod.
    struct stat created {};
    // bind makes the socket file, and its device and inode are read afterwards so that stop can
    // recognise it. The listening socket must not block, because accept loops until no connection
    // is left.
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address->address), address->length) == 0;
    if (!bound || ::chmod(socketPath.c_str(), 0600) != 0 || ::lstat(socketPath.c_str(), &created) != 0
        || ::listen(fd, listenBacklog) != 0 || ::fcntl(fd, F_SETFL, O_NONBLOCK) != 0) {
        qCWarning(tolvoDocumentLog, "Couldn't listen on %s: errno %d", socketPath.c_str(), errno);
        if (bound)
            ::unlink(socketPath.c_str());
        ::close(fd);
        return false;
    }
    m_descriptor = fd;
    m_socketPath = socketPath;
    m_socketDevice = created.st_dev;
    m_socketInode = created.st_ino;
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &InstanceChannel::accept);
    m_notifier = notifier;
    return true;
}

void InstanceChannel::accept()
{
    for (;;) {
        const int client = ::accept4(m_descriptor, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0)
            return;
        // A start dropped here gets no acknowledgement, so its handOver returns false and
        // claimOrHandOver tries again until its deadline.
        if (peerUserID(client) != ::getuid() || m_peerCount >= peerLimit) {
            ::close(client);
            continue;
        }
        ++m_peerCount;
        // Read as it comes, on the main thread's event loop; a sender that stalls only runs out
        // its own time.
        auto* peer = new Peer(client, this);
        connect(&peer->notifier, &QSocketNotifier::activated, peer, [this, peer] {
            char buffer[4096];
            for (;;) {
                const long count = ::read(peer->descriptor, buffer, sizeof(buffer));
                if (count > 0) {
                    peer->message.append(buffer, static_cast<std::size_t>(count));
                    // Checked after each piece, so a message goes past the limit by one buffer at
                    // most before it is refused.
                    if (peer->message.size() > messageLimit)
                        return finish(peer, false);
                    continue;
                }
                if (count == 0)
                    return finish(peer, true);
                if (errno == EINTR)
                    continue;
                // EAGAIN means that everything sent so far has been read. The peer keeps it and
                // waits for the notifier or the timer.
                if (errno != EAGAIN && errno != EWOULDBLOCK)
                    finish(peer, false);
                return;
            }
        });
        connect(&peer->timer, &QTimer::timeout, peer, [this, peer] { finish(peer, false); });
        peer->timer.start(peerTimeout);
    }
}

void InstanceChannel::finish(Peer* peer, bool complete)
{
    // With both sources silent, finish can't run a second time for this peer before it is deleted,
    // which would count it out twice.
    peer->notifier.setEnabled(false);
    peer->timer.stop();
    std::optional<std::vector<fs::path>> paths;
    if (complete)
        paths = decode(peer->message);
    // Answered before the handler runs, so the sender doesn't wait for the handler's work.
    if (paths)
        writeAll(peer->descriptor, &acknowledgement, 1);
    else
        qCWarning(tolvoDocumentLog, "Ignored an incomplete or malformed message on the instance socket");
    --m_peerCount;
    // Deleted later because finish is called from a signal of the peer's own notifier or timer.
    peer->deleteLater();
    if (paths)
        m_handler(*paths);
}

void InstanceChannel::stop()
{
    if (m_descriptor < 0)
        return;
    // The notifier goes before its descriptor is closed. Peers still being heard are children of
    // the channel and go with its QObject base.
    delete m_notifier;
    m_notifier = nullptr;
    ::close(m_descriptor);
    m_descriptor = -1;
    // Only the socket made here goes; whatever stands at the path now is someone else's.
    struct stat current {};
    if (::lstat(m_socketPath.c_str(), &current) == 0 && current.st_dev == m_socketDevice && current.st_ino == m_socketInode)
        ::unlink(m_socketPath.c_str());
}

InstanceRole claimOrHandOver(InstanceLock& lock, const fs::path& folder, const std::vector<fs::path>& paths, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const std::string socket = InstanceChannel::socketPath(folder).string();
    for (;;) {
        switch (lock.tryTake(InstanceChannel::lockPath(folder))) {
        case InstanceLock::Outcome::taken:
            return InstanceRole::primary;
        case InstanceLock::Outcome::failed:
            // Better two applications than none.
            qCWarning(tolvoDocumentLog, "Running without the single-instance lock");
            return InstanceRole::primary;
        // Leaves only the switch; the loop goes on to the handover.
        case InstanceLock::Outcome::heldElsewhere:
            break;
        }
        if (InstanceChannel::handOver(socket, paths, deadline))
            return InstanceRole::handedOver;
        // The primary is still starting (not listening yet) or is ending (the lock goes soon).
        if (std::chrono::steady_clock::now() >= deadline)
            return InstanceRole::unreachable;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace tolvo
