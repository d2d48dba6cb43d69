#include "mcp/Base64.h"
#include "mcp/MCPToolResult.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <vector>

namespace tolvo {
namespace {

// A full-size frame's PNG: 1.5 MB of bytes that compress no further (as in the render_scene
// bench's reply phase).
const std::vector<std::uint8_t>& pngBytes()
{
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> made(1'500'000);
        for (std::size_t i = 0; i < made.size(); ++i)
            made[i] = std::uint8_t((i * 2654435761u) >> 13);
        return made;
    }();
    return bytes;
}

// In the app the reply's buffers take pages that earlier renders' frames left in the heap: once a
// frame of megabytes is freed, the allocator serves blocks of that size from the heap and keeps
// them. A bench process has no such past, so every reply would fault in fresh pages (which the
// render_scene bench's reply phase measures); here the allocator is told to keep them as the
// app's does, so that the figures are the encoding's own.
void keepHeapPages()
{
    static const bool kept = [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
        return true;
    }();
    benchmark::DoNotOptimize(kept);
}

void BM_ToolReplyBase64(benchmark::State& state)
{
    keepHeapPages();
    for (auto _ : state)
        benchmark::DoNotOptimize(base64Encoded(pngBytes()));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(pngBytes().size()));
}
BENCHMARK(BM_ToolReplyBase64)->Unit(benchmark::kMillisecond);

// The reply's JSON text from the finished value: the Base64 passed over for escapes and copied.
void BM_ToolReplyJSON(benchmark::State& state)
{
    keepHeapPages();
    const MCPToolResult result { { MCPToolResult::Text { "Scene" }, MCPToolResult::PNG { pngBytes() } }, false };
    const JSONValue value = result.jsonValue();
    for (auto _ : state)
        benchmark::DoNotOptimize(value.encodedData());
}
BENCHMARK(BM_ToolReplyJSON)->Unit(benchmark::kMillisecond);

// The whole reply of a rendered image, from the PNG's bytes to the JSON text.
void BM_ToolReplyWhole(benchmark::State& state)
{
    keepHeapPages();
    const MCPToolResult result { { MCPToolResult::Text { "Scene" }, MCPToolResult::PNG { pngBytes() } }, false };
    for (auto _ : state)
        benchmark::DoNotOptimize(result.jsonValue().encodedData());
}
BENCHMARK(BM_ToolReplyWhole)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tolvo
