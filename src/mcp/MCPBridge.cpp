#include "mcp/MCPBridge.h"

#include "mcp/MCPSocketPath.h"
#include "platform/process/DetachedProcess.h"
#include "platform/process/ProcessSignals.h"
#include "platform/socket/UnixSocket.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace tolvo {

namespace {

constexpr std::size_t relayChunk = 65536;
constexpr int launchRetries = 60;
constexpr auto retryInterval = std::chrono::milliseconds(250);

[[noreturn]] void exitWithBridgeError(const std::string& message)
{
    const std::string line = "tolvo-mcp: " + message + "\n";
    writeAll(STDERR_FILENO, line);
    std::_Exit(1);
}

[[noreturn]] void copySocketToStdout(int socket)
{
    std::vector<char> buffer(relayChunk);
    for (;;) {
        const long count = readSome(socket, buffer.data(), buffer.size());
        if (count <= 0 || !writeAll(STDOUT_FILENO, buffer.data(), static_cast<std::size_t>(count)))
            break;
    }
    std::_Exit(0);
}

} // namespace

int connectToMCPSocket() { return connectUnixSocket(mcpSocketPath()); }

int connectLaunchingApp()
{
    if (const int fd = connectToMCPSocket(); fd >= 0)
        return fd;
    // The application is started without "--mcp", so it comes up as the application.
    if (const std::optional<std::string> executable = currentExecutablePath())
        startDetachedProcess(*executable, { *executable });
    for (int attempt = 0; attempt < launchRetries; ++attempt) {
        std::this_thread::sleep_for(retryInterval);
        if (const int fd = connectToMCPSocket(); fd >= 0)
            return fd;
    }
    return -1;
}

void runMCPBridge()
{
    ignoreBrokenPipes();
    const int socket = connectLaunchingApp();
    if (socket < 0)
        exitWithBridgeError("Couldn't reach Tolvo. Open the app and try again.");
    std::thread([socket] { copySocketToStdout(socket); }).detach();

    std::vector<char> buffer(relayChunk);
    for (;;) {
        const long count = readSome(STDIN_FILENO, buffer.data(), buffer.size());
        if (count <= 0)
            break;
        if (!writeAll(socket, buffer.data(), static_cast<std::size_t>(count)))
            exitWithBridgeError("Lost the connection to Tolvo.");
    }
    // The application sees the end of its input, answers what is pending and closes; the copy
    // thread then ends the process, or the wait below does.
    ::shutdown(socket, SHUT_WR);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    std::_Exit(0);
}

} // namespace tolvo
