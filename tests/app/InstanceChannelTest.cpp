/*
 * Exercises how a start of the program passes file paths to one already running, over a Unix
 * socket, and how a lock on a file decides which of them is the running one. The channel is served
 * by the event loop of the test's own thread, so a start that has to wait for it runs on a second
 * thread while the test spins. Socket and lock paths lie in a temporary folder of each test.
 */
#include "app/InstanceChannel.h"
#include "app/InstanceLock.h"
#include "platform/socket/UnixSocket.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <optional>
#include <thread>

using namespace tolvo;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::chrono::steady_clock::time_point instanceTestDeadline() { return std::chrono::steady_clock::now() + 10s; }

// A socket listening at `path` that is not the channel's.
int listenElsewhere(const fs::path& path)
{
    const auto address = makeSocketAddress(path.string());
    const int fd = makeStreamSocket();
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address->address), address->length), 0);
    EXPECT_EQ(::listen(fd, 1), 0);
    // The caller owns the descriptor. Closing it ends the listening but leaves the socket file on
    // disk, which is how a killed run looks to the next one.
    return fd;
}

} // namespace

TEST(InstanceChannel, MessagesCarryAbsolutePathsOnlyWhateverTheirBytes)
{
    // The byte E9 before a full stop is not valid UTF-8, so the last path shows that bytes travel
    // unchanged, without a text conversion.
    const std::vector<fs::path> paths { "/a/One.tolvo", "/b/Two words.tolvo", "/c/Caf\xe9.tolvo" };
    EXPECT_EQ(InstanceChannel::decode(InstanceChannel::encode(paths)), paths);
    EXPECT_EQ(InstanceChannel::decode(""), std::vector<fs::path>());
    // The 15 counts the 14 characters and the closing null, so the message is complete and is
    // refused for its relative path alone.
    EXPECT_EQ(InstanceChannel::decode(std::string("relative.tolvo\0", 15)), std::nullopt);
    EXPECT_EQ(InstanceChannel::decode("/no/terminator"), std::nullopt);
    EXPECT_EQ(InstanceChannel::decode(std::string(InstanceChannel::messageLimit + 1, '/')), std::nullopt);
}

TEST(InstanceChannel, ASlowStartDoesNotHoldUpTheOthers)
{
    test::TemporaryDirectory temp;
    const std::string socket = InstanceChannel::socketPath(temp.path() / "run").string();
    EXPECT_FALSE(InstanceChannel::handOver(socket, {}, instanceTestDeadline()));
    std::vector<std::vector<fs::path>> received;
    {
        InstanceChannel channel([&](const std::vector<fs::path>& paths) { received.push_back(paths); });
        ASSERT_TRUE(channel.listen(socket));
        EXPECT_EQ(fs::status(socket).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        // A start that sends half a message and then stalls.
        const int stalled = connectUnixSocket(socket);
        ASSERT_GE(stalled, 0);
        ASSERT_TRUE(writeAll(stalled, std::string("/p/Half")));
        // Lets the channel take in the half message first, so the stalled connection is already
        // open when the next start arrives.
        test::drainEvents();

        std::atomic<bool> handed = false;
        std::thread start([&] { handed = InstanceChannel::handOver(socket, { "/p/Launch.tolvo" }, instanceTestDeadline()); });
        EXPECT_TRUE(test::spinUntil([&] { return !received.empty(); }, 3000));
        // Joining before the path has come in would stop the event loop that the waiting start
        // depends on.
        start.join();
        EXPECT_TRUE(handed);
        // The stalled one is heard out when it finally ends its message.
        ASSERT_TRUE(writeAll(stalled, std::string(".tolvo", 7)));
        ::shutdown(stalled, SHUT_WR);
        EXPECT_TRUE(test::spinUntil([&] { return received.size() == 2; }));
        ::close(stalled);
    }
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], std::vector<fs::path> { "/p/Launch.tolvo" });
    // The two writes make one path: "/p/Half", then ".tolvo" with its null as the 7th byte. It
    // comes second although it connected first, as a message is delivered once it is complete.
    EXPECT_EQ(received[1], std::vector<fs::path> { "/p/Half.tolvo" });
    EXPECT_FALSE(fs::exists(socket));
}

TEST(InstanceChannel, RemovesOnlyItsOwnSocket)
{
    test::TemporaryDirectory temp;
    const fs::path folder = temp.path() / "run";
    const fs::path socket = InstanceChannel::socketPath(folder);
    fs::create_directories(folder);
    // A killed run's socket goes; something that is no socket stays and nothing listens.
    ::close(listenElsewhere(socket));
    {
        InstanceChannel channel([](const std::vector<fs::path>&) {});
        EXPECT_TRUE(channel.listen(socket.string()));
        // Another listener took the path over meanwhile: its socket is not ours to remove.
        fs::remove(socket);
        // The new socket has the same path, so the channel has to tell its own file from this one
        // by more than the name when it is destroyed.
        const int other = listenElsewhere(socket);
        EXPECT_GE(other, 0);
        ::close(other);
    }
    EXPECT_TRUE(fs::exists(fs::symlink_status(socket)));
    fs::remove(socket);
    std::ofstream(socket) << "not a socket";
    InstanceChannel channel([](const std::vector<fs::path>&) {});
    EXPECT_FALSE(channel.listen(socket.string()));
    EXPECT_TRUE(fs::is_regular_file(socket));
}

TEST(InstanceLock, OneHolderAtATimeAndTheOthersHandOver)
{
    test::TemporaryDirectory temp;
    const fs::path folder = temp.path() / "run" / "dev.fernhollow.tolvo";
    std::optional<InstanceLock> first;
    first.emplace();
    EXPECT_EQ(claimOrHandOver(*first, folder, {}, 0ms), InstanceRole::primary);
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    InstanceLock second;
    // Both locks live in this one process, so a lock has to shut out another InstanceLock too, not
    // only another process.
    EXPECT_EQ(second.tryTake(InstanceChannel::lockPath(folder)), InstanceLock::Outcome::heldElsewhere);
    // The holder does not listen (yet): the later start waits for it, then gives up.
    EXPECT_EQ(claimOrHandOver(second, folder, {}, 100ms), InstanceRole::unreachable);

    std::vector<fs::path> received;
    InstanceChannel channel([&](const std::vector<fs::path>& paths) { received = paths; });
    ASSERT_TRUE(channel.listen(InstanceChannel::socketPath(folder).string()));
    std::atomic<InstanceRole> role = InstanceRole::unreachable;
    std::thread start([&] {
        InstanceLock third;
        role = claimOrHandOver(third, folder, { "/p/A.tolvo" }, 10s);
    });
    EXPECT_TRUE(test::spinUntil([&] { return !received.empty(); }));
    start.join();
    EXPECT_EQ(role, InstanceRole::handedOver);

    // Once the holder ends, the next start takes its place.
    first.reset();
    // The same object was refused twice above; a failed attempt leaves it usable for another try.
    EXPECT_EQ(second.tryTake(InstanceChannel::lockPath(folder)), InstanceLock::Outcome::taken);
}
