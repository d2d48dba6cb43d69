#pragma once

#include <optional>
#include <string>

namespace tolvo::test {

// A client of a line-based Unix socket for tests. Waiting keeps the calling thread's event loop
// turning, so a server on the same main thread still answers; every wait is bounded.
class LineClient {
public:
    explicit LineClient(int fd = -1) : m_fd(fd) {}
    // Connects to the socket at `path`; an unconnected client when that fails.
    static LineClient connect(const std::string& path);
    LineClient(LineClient&& other) noexcept;
    LineClient& operator=(LineClient&& other) noexcept;
    ~LineClient();

    bool isConnected() const { return m_fd >= 0; }
    int fd() const { return m_fd; }

    bool send(const std::string& bytes);
    // The next line without its newline; nothing when the peer closed or the time ran out.
    std::optional<std::string> readLine(int timeoutMs = 5000);
    // True when the peer closes its side within the time, with no further byte arriving.
    bool waitForClose(int timeoutMs = 5000);
    void shutdownWrite();
    void close();

private:
    // Reads what is there into the buffer: false when the peer closed or the time ran out.
    bool fill(int timeoutMs);

    int m_fd = -1;
    std::string m_buffer;
    bool m_closed = false;
};

} // namespace tolvo::test
