#include "LineClient.h"

#include "platform/socket/UnixSocket.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

namespace tolvo::test {

LineClient LineClient::connect(const std::string& path) { return LineClient(connectUnixSocket(path)); }

LineClient::LineClient(LineClient&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_buffer(std::move(other.m_buffer))
    , m_closed(other.m_closed)
{
}

LineClient& LineClient::operator=(LineClient&& other) noexcept
{
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
        m_buffer = std::move(other.m_buffer);
        m_closed = other.m_closed;
    }
    return *this;
}

LineClient::~LineClient() { close(); }

void LineClient::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool LineClient::send(const std::string& bytes) { return m_fd >= 0 && writeAll(m_fd, bytes); }

void LineClient::shutdownWrite()
{
    if (m_fd >= 0)
        ::shutdown(m_fd, SHUT_WR);
}

bool LineClient::fill(int timeoutMs)
{
    if (m_fd < 0 || m_closed)
        return false;
    QElapsedTimer timer;
    timer.start();
    const bool pumps = QCoreApplication::instance() != nullptr && QCoreApplication::instance()->thread() == QThread::currentThread();
    for (;;) {
        pollfd watched { m_fd, POLLIN, 0 };
        if (::poll(&watched, 1, pumps ? 2 : 50) > 0) {
            char chunk[65536];
            const long count = readSome(m_fd, chunk, sizeof(chunk));
            if (count <= 0) {
                m_closed = true;
                return false;
            }
            m_buffer.append(chunk, static_cast<std::size_t>(count));
            return true;
        }
        if (pumps)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (timer.elapsed() > timeoutMs)
            return false;
    }
}

std::optional<std::string> LineClient::readLine(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (const auto newline = m_buffer.find('\n'); newline != std::string::npos) {
            std::string line = m_buffer.substr(0, newline);
            m_buffer.erase(0, newline + 1);
            return line;
        }
        const qint64 left = timeoutMs - timer.elapsed();
        if (left <= 0 || !fill(static_cast<int>(left)))
            return std::nullopt;
    }
}

bool LineClient::waitForClose(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!m_closed) {
        const qint64 left = timeoutMs - timer.elapsed();
        if (left <= 0)
            return false;
        const std::size_t before = m_buffer.size();
        if (fill(static_cast<int>(left)) && m_buffer.size() != before)
            return false;
    }
    return m_buffer.empty();
}

} // namespace tolvo::test
