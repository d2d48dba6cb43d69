#include "mcp/MCPConnection.h"
#include "mcp/MCPSocketListener.h"
#include "mcp/MCPSocketPath.h"
#include "platform/async/Awaitables.h"
#include "platform/mainqueue/MainQueue.h"
#include "platform/socket/UnixSocket.h"
#include "support/LineClient.h"
#include "support/ScopedHomeFolder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

using namespace tolvo;
using tolvo::test::LineClient;
namespace fs = std::filesystem;

namespace {

// Answers "echo:<line>"; "silent" gets no reply; "slow:<ms>" answers after that many milliseconds.
Task<std::optional<std::string>> echo(std::string line)
{
    if (line == "silent")
        co_return std::nullopt;
    if (line.rfind("slow:", 0) == 0) {
        const int milliseconds = std::stoi(line.substr(5));
        auto delay = awaitCompletion<int>([milliseconds](Resumer<int> resume) {
            MainQueue::postDelayed(milliseconds, [resume] { resume(0); });
        });
        co_await delay;
    }
    co_return "echo:" + line;
}

mode_t permissions(const fs::path& path)
{
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Each test gets data and home folders of its own, so the socket path is private to it.
class SocketListener : public testing::Test {
protected:
    void SetUp() override
    {
        m_savedData = std::getenv("XDG_DATA_HOME") ? std::optional<std::string>(std::getenv("XDG_DATA_HOME")) : std::nullopt;
        ::setenv("XDG_DATA_HOME", (m_temp.path() / "data").c_str(), 1);
    }
    void TearDown() override
    {
        if (m_savedData)
            ::setenv("XDG_DATA_HOME", m_savedData->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }

    fs::path socketPath() const { return mcpSocketPath(); }
    fs::path folder() const { return socketPath().parent_path(); }

    test::TemporaryDirectory m_temp;
    std::optional<std::string> m_savedData;
};

// A socket bound and listening at `path` that is not ours: another running instance.
int listenAt(const fs::path& path)
{
    const int fd = makeStreamSocket();
    const auto address = makeSocketAddress(path);
    EXPECT_TRUE(address);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address->address), address->length), 0);
    EXPECT_EQ(::listen(fd, 8), 0);
    return fd;
}

} // namespace

TEST(SocketAddress, PathsUpTo103BytesHaveAnAddress)
{
    EXPECT_TRUE(makeSocketAddress(std::string(103, 'a')));
    EXPECT_FALSE(makeSocketAddress(std::string(104, 'a')));
    EXPECT_FALSE(makeSocketAddress(""));
    const auto address = makeSocketAddress("/tmp/x.sock");
    ASSERT_TRUE(address);
    EXPECT_STREQ(address->address.sun_path, "/tmp/x.sock");
    EXPECT_EQ(address->address.sun_family, AF_UNIX);
}

TEST_F(SocketListener, TheSocketLivesInTheDataFolderAndARelativeDataFolderIsIgnored)
{
    EXPECT_EQ(socketPath(), m_temp.path() / "data" / "dev.fernhollow.tolvo" / "mcp.sock");
    const test::ScopedHomeFolder home(m_temp.path());
    ::setenv("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ(socketPath(), m_temp.path() / ".local/share/dev.fernhollow.tolvo/mcp.sock");
}

TEST_F(SocketListener, MakesAPrivateFolderAndSocketAndRemovesTheSocketWhenStopped)
{
    // The socket is private whatever the process's umask, which is left alone.
    const mode_t mask = ::umask(0);
    MCPSocketListener listener(echo);
    listener.start();
    EXPECT_EQ(::umask(mask), 0u);
    ASSERT_TRUE(listener.isListening());
    EXPECT_EQ(permissions(folder()), 0700u);
    EXPECT_EQ(permissions(m_temp.path() / "data"), 0700u);
    EXPECT_EQ(permissions(socketPath()), 0600u);
    EXPECT_TRUE(fs::is_socket(socketPath()));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()), 1) << "nothing but the socket is left";

    LineClient client = LineClient::connect(socketPath());
    ASSERT_TRUE(client.isConnected());
    client.send("{\"id\":1}\n");
    EXPECT_EQ(client.readLine(), "echo:{\"id\":1}");

    listener.stop();
    EXPECT_FALSE(listener.isListening());
    EXPECT_FALSE(fs::exists(socketPath()));
    // An open connection is left to end on its own.
    client.send("after\n");
    EXPECT_EQ(client.readLine(), "echo:after");
    listener.stop();
}

TEST_F(SocketListener, AFolderThatExistedKeepsItsPermissions)
{
    fs::create_directories(folder());
    ::chmod(folder().c_str(), 0755);
    MCPSocketListener listener(echo);
    listener.start();
    ASSERT_TRUE(listener.isListening());
    EXPECT_EQ(permissions(folder()), 0755u);
    EXPECT_EQ(permissions(socketPath()), 0600u);
}

TEST_F(SocketListener, ASocketPathThatIsTooLongLeavesTheApplicationWithoutTheServer)
{
    const fs::path deep = m_temp.path() / std::string(100, 'd');
    ::setenv("XDG_DATA_HOME", deep.c_str(), 1);
    MCPSocketListener listener(echo);
    listener.start();
    EXPECT_FALSE(listener.isListening());
    EXPECT_FALSE(fs::exists(socketPath()));
    listener.stop();
}

TEST_F(SocketListener, AStaleSocketIsReplacedButALiveInstanceKeepsItsSocket)
{
    // A stale socket (its listener is gone) and a plain file are both replaced.
    fs::create_directories(folder());
    ::close(listenAt(socketPath()));
    {
        MCPSocketListener listener(echo);
        listener.start();
        EXPECT_TRUE(listener.isListening());
    }
    std::ofstream(socketPath()) << "left over";
    {
        MCPSocketListener listener(echo);
        listener.start();
        EXPECT_TRUE(listener.isListening());
    }

    // Another instance that answers keeps serving; this one runs without the server.
    const int other = listenAt(socketPath());
    struct stat before {};
    ::lstat(socketPath().c_str(), &before);
    MCPSocketListener listener(echo);
    listener.start();
    EXPECT_FALSE(listener.isListening());
    listener.stop();
    struct stat after {};
    ASSERT_EQ(::lstat(socketPath().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    ::close(other);
}

TEST_F(SocketListener, StoppingLeavesASocketThatAnotherInstanceMadeSince)
{
    MCPSocketListener listener(echo);
    listener.start();
    ASSERT_TRUE(listener.isListening());
    ::unlink(socketPath().c_str());
    const int other = listenAt(socketPath());
    listener.stop();
    EXPECT_TRUE(fs::is_socket(socketPath()));
    LineClient client = LineClient::connect(socketPath());
    EXPECT_TRUE(client.isConnected());
    ::close(other);
}

TEST_F(SocketListener, SplitsLinesAndSkipsBlankOnes)
{
    MCPSocketListener listener(echo);
    listener.start();
    LineClient client = LineClient::connect(socketPath());
    // Two requests in one write get two replies; blank lines none; a tab is a request.
    client.send("one\ntwo\n\n   \n\r\n \r \n\t\n");
    EXPECT_EQ(client.readLine(), "echo:one");
    EXPECT_EQ(client.readLine(), "echo:two");
    EXPECT_EQ(client.readLine(), "echo:\t");
    // A request split over several writes is answered once, after its newline; a carriage
    // return before the newline stays in the line.
    client.send("thr");
    EXPECT_FALSE(client.readLine(100));
    client.send("ee\r");
    client.send("\n");
    EXPECT_EQ(client.readLine(), "echo:three\r");
    // A last line without its newline is never handled.
    client.send("unfinished");
    client.shutdownWrite();
    EXPECT_TRUE(client.waitForClose());
}

TEST_F(SocketListener, RepliesLeaveInTheOrderTheyFinishAndPendingOnesAreWrittenBeforeClosing)
{
    MCPSocketListener listener(echo);
    listener.start();
    LineClient client = LineClient::connect(socketPath());
    client.send("slow:300\nfast\nsilent\n");
    client.shutdownWrite();
    EXPECT_EQ(client.readLine(), "echo:fast");
    EXPECT_EQ(client.readLine(), "echo:slow:300");
    EXPECT_TRUE(client.waitForClose());

    // A request without a reply as the last line: nothing is written and the socket closes.
    LineClient quiet = LineClient::connect(socketPath());
    quiet.send("silent\n");
    quiet.shutdownWrite();
    EXPECT_TRUE(quiet.waitForClose());
    EXPECT_TRUE(test::spinUntil([&] { return listener.connectionCount() == 0; }));
}

TEST_F(SocketListener, SixteenConcurrentClientsLoseNoReply)
{
    MCPSocketListener listener(echo);
    listener.start();
    constexpr int clients = 16, requests = 300;
    std::atomic<int> finished = 0, answered = 0;
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            LineClient client = LineClient::connect(socketPath());
            for (int r = 0; r < requests; ++r) {
                const std::string request = std::to_string(c) + "/" + std::to_string(r);
                client.send(request + "\n");
                if (client.readLine(10000) == "echo:" + request)
                    ++answered;
            }
            ++finished;
        });
    }
    EXPECT_TRUE(test::spinUntil([&] { return finished == clients; }, 60000));
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(answered, clients * requests);
}

TEST_F(SocketListener, ALineOverTheLimitEndsTheConnectionWithAParseError)
{
    MCPSocketListener listener(echo);
    listener.start();
    LineClient client = LineClient::connect(socketPath());
    client.send("before\n");
    EXPECT_EQ(client.readLine(), "echo:before");
    std::thread writer([fd = client.fd()] { writeAll(fd, std::string(MCPConnection::maxLineLength + 1, 'x')); });
    // 64 MiB through a socket takes a while on a loaded machine; the bounds only catch a hang.
    EXPECT_EQ(client.readLine(60000), R"({"error":{"code":-32700,"message":"Parse error"},"id":null,"jsonrpc":"2.0"})");
    writer.join();
    EXPECT_TRUE(client.waitForClose(20000));
}

TEST_F(SocketListener, ServesAtMostSixtyFourClientsAtOnce)
{
    MCPSocketListener listener(echo);
    listener.start();
    std::vector<LineClient> clients;
    for (int i = 0; i < MCPSocketListener::maxConnections; ++i) {
        clients.push_back(LineClient::connect(socketPath()));
        clients.back().send("hello\n");
        ASSERT_EQ(clients.back().readLine(), "echo:hello") << i;
    }
    LineClient refused = LineClient::connect(socketPath());
    EXPECT_TRUE(refused.waitForClose());

    // A client that leaves makes room for the next.
    clients.front().close();
    EXPECT_TRUE(test::spinUntil([&] { return listener.connectionCount() < MCPSocketListener::maxConnections; }));
    LineClient next = LineClient::connect(socketPath());
    next.send("again\n");
    EXPECT_EQ(next.readLine(), "echo:again");
}

TEST_F(SocketListener, AClientOfAnotherUserIsDisconnectedWithoutAReply)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to run a client as another user";
    MCPSocketListener listener(echo);
    listener.start();
    // Open the way so only the peer check stands between the other user and the server.
    ::chmod(m_temp.path().c_str(), 0755);
    ::chmod((m_temp.path() / "data").c_str(), 0755);
    ::chmod(folder().c_str(), 0755);
    ::chmod(socketPath().c_str(), 0666);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            _exit(2);
        const int fd = connectUnixSocket(socketPath());
        if (fd < 0)
            _exit(3);
        writeAll(fd, std::string("hello\n"));
        // Closed at once: the end of data, or a reset since the server left "hello" unread.
        char byte;
        _exit(::read(fd, &byte, 1) <= 0 ? 0 : 4);
    }
    int status = -1;
    EXPECT_TRUE(test::spinUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 10000));
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
