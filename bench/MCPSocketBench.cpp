// Round trips over the assistant socket: "ping" and "tools/list" through the real listener and
// server, the clients on threads of their own while the main thread runs the event loop, as in
// the application. Reports the median and 99th percentile per call.

#include "mcp/MCPServer.h"
#include "mcp/MCPSocketListener.h"
#include "mcp/MCPSocketPath.h"
#include "mcp/MCPTool.h"
#include "mcp/MCPTools.h"
#include "platform/socket/UnixSocket.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A listener on a socket in a folder of its own, for the whole program.
tolvo::MCPSocketListener& listener()
{
    static tolvo::MCPSocketListener* shared = [] {
        std::string folder = (std::filesystem::temp_directory_path() / "tolvo-bench-XXXXXX").string();
        ::mkdtemp(folder.data());
        ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
        auto* made = new tolvo::MCPSocketListener(std::make_shared<tolvo::MCPServer>(tolvo::MCPTools::all()));
        made->start();
        return made;
    }();
    return *shared;
}

// One call: writes the request line and reads until its reply line has come.
bool roundTrip(int fd, const std::string& request, std::string& buffer)
{
    if (!tolvo::writeAll(fd, request))
        return false;
    char chunk[65536];
    for (;;) {
        if (const auto newline = buffer.find('\n'); newline != std::string::npos) {
            buffer.erase(0, newline + 1);
            return true;
        }
        const long count = tolvo::readSome(fd, chunk, sizeof(chunk));
        if (count <= 0)
            return false;
        buffer.append(chunk, static_cast<std::size_t>(count));
    }
}

void runRoundTrips(benchmark::State& state, const std::string& request, int clients, int callsPerClient)
{
    if (!listener().isListening()) {
        state.SkipWithError("the listener did not start");
        return;
    }
    for (auto _ : state) {
        std::mutex mutex;
        std::vector<double> micros;
        std::atomic<int> running = clients;
        std::atomic<bool> failed = false;
        std::vector<std::thread> threads;
        const auto start = Clock::now();
        for (int c = 0; c < clients; ++c) {
            threads.emplace_back([&] {
                const int fd = tolvo::connectUnixSocket(tolvo::mcpSocketPath());
                std::vector<double> own;
                own.reserve(static_cast<std::size_t>(callsPerClient));
                std::string buffer;
                for (int i = 0; i < callsPerClient && fd >= 0; ++i) {
                    const auto before = Clock::now();
                    if (!roundTrip(fd, request, buffer)) {
                        failed = true;
                        break;
                    }
                    own.push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
                }
                if (fd < 0)
                    failed = true;
                ::close(fd);
                std::lock_guard lock(mutex);
                micros.insert(micros.end(), own.begin(), own.end());
                --running;
            });
        }
        while (running > 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        for (std::thread& thread : threads)
            thread.join();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        if (failed || micros.empty()) {
            state.SkipWithError("a call got no reply");
            return;
        }
        std::sort(micros.begin(), micros.end());
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[micros.size() * 99 / 100];
        state.counters["calls_per_s"] = static_cast<double>(micros.size()) / seconds;
    }
}

const std::string pingLine = R"({"jsonrpc":"2.0","id":1,"method":"ping"})" "\n";
const std::string toolsListLine = R"({"jsonrpc":"2.0","id":2,"method":"tools/list"})" "\n";

void BM_PingOneConnection(benchmark::State& state) { runRoundTrips(state, pingLine, 1, 10000); }
void BM_PingSixteenConnections(benchmark::State& state) { runRoundTrips(state, pingLine, 16, 10000); }
void BM_ToolsListOneConnection(benchmark::State& state) { runRoundTrips(state, toolsListLine, 1, 2000); }

// The machine's memory bandwidth, for comparing figures across machines: one 1290 × 2796 RGBA
// frame (10.6 MB) copied.
void BM_MemcpyFrame(benchmark::State& state)
{
    const std::size_t size = std::size_t(1290) * 2796 * 4;
    std::vector<char> from(size, 1), to(size);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), size);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

} // namespace

BENCHMARK(BM_PingOneConnection)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PingSixteenConnections)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolsListOneConnection)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond);
