#pragma once

#include <QObject>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QSocketNotifier;

namespace tolvo {

// One running application per user: a later start hands its project paths to the running one
// over a Unix socket beside the assistant's, and ends. Only the same user's processes are heard,
// messages are capped, and only absolute paths are taken.
class InstanceChannel : public QObject {
    Q_OBJECT

public:
    // The most a start may send, in bytes.
    static constexpr std::size_t messageLimit = 256 * 1024;

    // "instance.sock" in the folder of the assistant's socket.
    static std::string defaultSocketPath();

    // Hands `paths` (absolute) to the application listening at `socketPath`; an empty list asks it
    // to come forward. True once that application has taken them; false when none is running.
    static bool handOver(const std::string& socketPath, const std::vector<std::filesystem::path>& paths);

    // The message sent for `paths`, and the paths read back from one (nothing when it is not a
    // well-formed message of absolute paths).
    static std::string encode(const std::vector<std::filesystem::path>& paths);
    static std::optional<std::vector<std::filesystem::path>> decode(const std::string& message);

    using Handler = std::function<void(const std::vector<std::filesystem::path>&)>;
    explicit InstanceChannel(Handler handler, QObject* parent = nullptr);
    ~InstanceChannel() override;

    // Starts listening at `socketPath`; false (and logged) when that fails.
    bool listen(const std::string& socketPath);

private:
    void accept();
    void stop();

    Handler m_handler;
    std::string m_socketPath;
    int m_descriptor = -1;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace tolvo
