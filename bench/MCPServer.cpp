#include "mcp/MCPDocumentRegistry.h"
#include "mcp/MCPServer.h"
#include "mcp/MCPTools.h"
#include "support/BenchDocument.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace tolvo;

namespace {

// One line through the server as a connection hands it over, to the reply bytes. Tools that
// do not wait finish within `start`; anything else is driven by the event loop.
std::optional<std::string> handle(MCPServer& server, const std::string& line)
{
    std::optional<std::function<std::optional<std::string>()>> outcome;
    server.handleLine(line).start([&](auto result) { outcome = std::move(result); });
    while (!outcome)
        QCoreApplication::processEvents();
    return (*outcome)();
}

void runLine(benchmark::State& state, const std::string& line)
{
    MCPServer server(MCPTools::all());
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto reply = handle(server, line);
        bytes = reply ? reply->size() : 0;
        benchmark::DoNotOptimize(reply);
    }
    state.counters["reply_bytes"] = static_cast<double>(bytes);
}

void BM_Ping(benchmark::State& state)
{
    runLine(state, R"({"jsonrpc":"2.0","id":1,"method":"ping"})");
}
BENCHMARK(BM_Ping);

void BM_ToolsList(benchmark::State& state)
{
    runLine(state, R"({"jsonrpc":"2.0","id":2,"method":"tools/list"})");
}
BENCHMARK(BM_ToolsList);

// The description an assistant reads first, of a 50-scene, 10-mode project.
void BM_GetDocument(benchmark::State& state)
{
    std::shared_ptr<MockupDocument> document = bench::buildDocument(static_cast<int>(state.range(0)));
    MCPDocumentRegistry::shared().registerDocument(document, "/tmp/Bench.tolvo");
    runLine(state, R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"get_document"}})");
    MCPDocumentRegistry::shared().unregisterDocument(*document);
}
BENCHMARK(BM_GetDocument)->Arg(50)->Unit(benchmark::kMillisecond);

// The machine's memory bandwidth, to compare figures across machines: one 1290 × 2796 RGBA frame.
void BM_MemcpyFrame(benchmark::State& state)
{
    const std::size_t size = 1290 * 2796 * 4;
    std::vector<char> from(size, 1), to(size);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), size);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond);

} // namespace
