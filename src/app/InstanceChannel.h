#pragma once

#include <QObject>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace tolvo {

class InstanceLock;

// One running application per user. The start that takes the instance lock is the primary and
// listens on a Unix socket beside the lock; any later start hands its project paths to it over
// that socket and ends. Only the same user's processes are heard, messages are capped, only
// absolute paths are taken, and the primary reads each message as it arrives, never waiting on
// a slow sender.
class InstanceChannel : public QObject {
    Q_OBJECT

public:
    // The most a start may send, in bytes.
    static constexpr std::size_t messageLimit = 256 * 1024;
    // How long the primary waits for a start to finish its message.
    static constexpr std::chrono::milliseconds peerTimeout { 5000 };

    // The folder of the lock and the socket: "dev.fernhollow.tolvo" in $XDG_RUNTIME_DIR, else the
    // folder of the assistant's socket.
    static std::filesystem::path defaultFolder();
    static std::filesystem::path lockPath(const std::filesystem::path& folder) { return folder / "instance.lock"; }
    static std::filesystem::path socketPath(const std::filesystem::path& folder) { return folder / "instance.sock"; }

    // Hands `paths` (absolute) to the application listening at `socketPath`; an empty list asks it
    // to come forward. True once that application has taken them; false when none listens, or it
    // did not answer by `deadline`.
    static bool handOver(const std::string& socketPath, const std::vector<std::filesystem::path>& paths,
        std::chrono::steady_clock::time_point deadline);

    // The message sent for `paths`, and the paths read back from one (nothing when it is not a
    // well-formed message of absolute paths).
    static std::string encode(const std::vector<std::filesystem::path>& paths);
    static std::optional<std::vector<std::filesystem::path>> decode(const std::string& message);

    using Handler = std::function<void(const std::vector<std::filesystem::path>&)>;
    explicit InstanceChannel(Handler handler, QObject* parent = nullptr);
    ~InstanceChannel() override;

    // Starts listening at `socketPath`; false (and logged) when that fails. Only the holder of
    // the instance lock listens, so a socket file left at the path is a killed run's and goes;
    // anything else there is left alone. At the end only the socket this made is removed.
    bool listen(const std::string& socketPath);

private:
    class Peer;
    void accept();
    void finish(Peer* peer, bool complete);
    void stop();

    Handler m_handler;
    std::string m_socketPath;
    dev_t m_socketDevice = 0;
    ino_t m_socketInode = 0;
    int m_descriptor = -1;
    int m_peerCount = 0;
    QObject* m_notifier = nullptr;
};

// Where a start stands once it has decided.
enum class InstanceRole {
    primary, // it holds the lock (or none could be made): it runs
    handedOver, // the primary took its projects: it ends
    unreachable, // another start holds the lock but never answered
};

// The decision of one start: take the lock in `folder`, or hand `paths` to the primary, trying
// both again while the primary is still starting (or ending) until `timeout` has passed.
InstanceRole claimOrHandOver(InstanceLock& lock, const std::filesystem::path& folder,
    const std::vector<std::filesystem::path>& paths, std::chrono::milliseconds timeout = std::chrono::seconds(30));

} // namespace tolvo
