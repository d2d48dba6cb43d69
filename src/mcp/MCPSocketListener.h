#pragma once

#include "mcp/MCPLineHandler.h"

#include <sys/types.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace tolvo {

class MCPServer;

// Listens for assistant clients on the Unix-domain socket at `mcpSocketPath()`, accepting only
// processes of the same user, and serves each as an `MCPConnection` over one line handler.
// `start` and `stop` are called on the main thread; accepting runs on a thread of its own.
class MCPSocketListener {
public:
    // At most this many clients are served at once; more are closed as soon as they connect.
    static constexpr int maxConnections = 64;

    explicit MCPSocketListener(std::shared_ptr<MCPServer> server);
    explicit MCPSocketListener(MCPLineHandler handler);
    ~MCPSocketListener();
    MCPSocketListener(const MCPSocketListener&) = delete;
    MCPSocketListener& operator=(const MCPSocketListener&) = delete;

    // Starts listening; failures are logged and leave the listener without a socket. When
    // another running instance already answers on the socket, it is left to serve and this one
    // does not listen.
    void start();
    // Stops accepting and closes the listening socket; removes the socket file only when it is
    // still the one this listener made. Open connections are left to end on their own.
    void stop();

    bool isListening() const { return m_listenDescriptor >= 0; }
    // How many clients are being served right now.
    int connectionCount() const { return m_connections->load(); }

private:
    void acceptLoop();
    void acceptConnection();

    MCPLineHandler m_handler;
    int m_listenDescriptor = -1;
    int m_wakeDescriptor = -1;
    std::thread m_acceptThread;
    std::string m_socketPath;
    dev_t m_socketDevice = 0;
    ino_t m_socketInode = 0;
    // Shared with the connections, which may outlive the listener.
    std::shared_ptr<std::atomic<int>> m_connections = std::make_shared<std::atomic<int>>(0);
};

} // namespace tolvo
