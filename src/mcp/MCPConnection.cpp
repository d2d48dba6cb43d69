#include "mcp/MCPConnection.h"

#include "platform/mainqueue/MainQueue.h"
#include "platform/socket/UnixSocket.h"

#include <unistd.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace tolvo {

namespace {

constexpr std::size_t readChunk = 65536;
constexpr const char* parseErrorReply = "{\"error\":{\"code\":-32700,\"message\":\"Parse error\"},\"id\":null,\"jsonrpc\":\"2.0\"}\n";

// Blank lines (spaces and carriage returns only) are keep-alives, not requests.
bool isBlank(std::string_view line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\r'; });
}

} // namespace

void MCPConnection::start(int fd, MCPLineHandler handler, std::function<void()> onClose)
{
    auto connection = std::make_shared<MCPConnection>(fd, std::move(handler), std::move(onClose));
    std::thread([connection] { connection->writeLoop(); }).detach();
    std::thread([connection] { connection->readLoop(); }).detach();
}

MCPConnection::MCPConnection(int fd, MCPLineHandler handler, std::function<void()> onClose)
    : m_fd(fd)
    , m_handler(std::move(handler))
    , m_onClose(std::move(onClose))
{
}

void MCPConnection::readLoop()
{
    std::vector<char> buffer(readChunk);
    std::string unprocessed;
    std::size_t searched = 0; // bytes of `unprocessed` known to hold no newline
    for (;;) {
        const long count = readSome(m_fd, buffer.data(), buffer.size());
        if (count <= 0)
            break;
        unprocessed.append(buffer.data(), static_cast<std::size_t>(count));
        std::size_t lineStart = 0;
        std::size_t newline;
        bool tooLong = false;
        while ((newline = unprocessed.find('\n', std::max(lineStart, searched))) != std::string::npos) {
            const std::string_view line(unprocessed.data() + lineStart, newline - lineStart);
            if (line.size() > maxLineLength) {
                tooLong = true;
                break;
            }
            if (!isBlank(line)) {
                beginRequest();
                MainQueue::post([self = shared_from_this(), line = std::string(line)]() mutable {
                    self->dispatchLine(std::move(line));
                });
            }
            lineStart = newline + 1;
        }
        if (!tooLong) {
            unprocessed.erase(0, lineStart);
            searched = unprocessed.size();
            tooLong = unprocessed.size() > maxLineLength;
        }
        if (tooLong) {
            beginRequest();
            finishRequest(std::string(parseErrorReply));
            break;
        }
    }
    // A last line without its newline is never handled.
    finishReading();
}

void MCPConnection::beginRequest()
{
    std::lock_guard lock(m_mutex);
    ++m_pending;
}

void MCPConnection::finishReading()
{
    std::unique_lock lock(m_mutex);
    m_finishedReading = true;
    closeWhenDone(lock);
}

void MCPConnection::dispatchLine(std::string line)
{
    m_handler(std::move(line)).start([self = shared_from_this()](std::function<std::optional<std::string>()> result) {
        std::optional<std::string> reply;
        try {
            reply = result();
        } catch (...) {
            // A handler that fails gives no reply; the request still counts as finished.
        }
        if (reply)
            reply->push_back('\n');
        self->finishRequest(std::move(reply));
    });
}

void MCPConnection::finishRequest(std::optional<std::string> reply)
{
    std::lock_guard lock(m_mutex);
    m_finished.push_back(std::move(reply));
    m_wake.notify_one();
}

void MCPConnection::writeLoop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return !m_finished.empty() || m_isClosed; });
        if (m_isClosed)
            return;
        std::optional<std::string> reply = std::move(m_finished.front());
        m_finished.pop_front();
        if (reply) {
            // Only this thread writes, so replies never interleave; the state stays unlocked
            // meanwhile so the reader and the main thread never wait for a slow client.
            lock.unlock();
            writeAll(m_fd, *reply); // a failed write is ignored; later replies are still tried
            lock.lock();
        }
        --m_pending;
        if (closeWhenDone(lock))
            return;
    }
}

bool MCPConnection::closeWhenDone(std::unique_lock<std::mutex>& lock)
{
    if (!m_finishedReading || m_pending > 0 || m_isClosed)
        return m_isClosed;
    m_isClosed = true;
    ::close(m_fd);
    m_wake.notify_all();
    std::function<void()> onClose = std::move(m_onClose);
    lock.unlock();
    if (onClose)
        onClose();
    lock.lock();
    return true;
}

} // namespace tolvo
