#pragma once

#include "mcp/MCPLineHandler.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace tolvo {

// One accepted assistant client. A reader thread splits its input into lines and hands each to
// the line handler on the main thread; a writer thread writes the replies in the order they are
// finished, one whole line at a time, so a client that stops reading blocks only its own writer,
// never the main thread. The socket is closed once the client has finished sending and every
// reply is written. The two threads own the connection; it needs no other owner.
class MCPConnection : public std::enable_shared_from_this<MCPConnection> {
public:
    // A longer line ends the connection with a parse-error reply instead of growing without bound.
    static constexpr std::size_t maxLineLength = std::size_t(64) << 20;

    // Takes over `fd` and starts serving it. `onClose` runs once, on one of the connection's
    // threads, right after the descriptor is closed.
    static void start(int fd, MCPLineHandler handler, std::function<void()> onClose);

    MCPConnection(int fd, MCPLineHandler handler, std::function<void()> onClose);
    MCPConnection(const MCPConnection&) = delete;
    MCPConnection& operator=(const MCPConnection&) = delete;

private:
    void readLoop();
    void writeLoop();
    // Hands one line to the handler; main thread.
    void dispatchLine(std::string line);
    // Queues a finished request's reply (with its newline), or nothing for a request without one.
    void finishRequest(std::optional<std::string> reply);
    void beginRequest();
    void finishReading();
    // With `m_mutex` held: closes the descriptor once nothing is left to write.
    bool closeWhenDone(std::unique_lock<std::mutex>& lock);

    const int m_fd;
    const MCPLineHandler m_handler;
    std::function<void()> m_onClose;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::optional<std::string>> m_finished;
    int m_pending = 0;
    bool m_finishedReading = false;
    bool m_isClosed = false;
};

} // namespace tolvo
