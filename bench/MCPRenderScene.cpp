#include "export/PngWriter.h"
#include "export/SceneExporter.h"
#include "mcp/MCPDocumentRegistry.h"
#include "mcp/MCPServer.h"
#include "mcp/MCPTools.h"
#include "mcp/tools/RenderTools.h"
#include "model/MockupDocument.h"
#include "platform/gpu/Device.h"
#include "render/RenderScene.h"
#include "render/ViewportRenderer.h"
#include "support/ExportBenchScene.h"
#include "support/RunTask.h"
#include "support/MemcpyFrame.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace tolvo {
namespace {

using bench::runTask;

double since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A project of one store screenshot, open in the registry as the assistant finds it.
std::shared_ptr<MockupDocument> openProject()
{
    auto document = std::make_shared<MockupDocument>(MockupDocument::SceneList { bench::exportScene("Hero", 0) });
    MCPDocumentRegistry::shared().registerDocument(document, std::nullopt);
    return document;
}

// "render_scene" through the server without the socket: the request line in, the encoded reply
// line out. Argument 0 is max_side 1024, the default.
void BM_RenderSceneThroughServer(benchmark::State& state)
{
    const auto document = openProject();
    MCPServer server(MCPTools::all());
    const std::string line = R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"render_scene","arguments":{"max_side":)"
        + std::to_string(state.range(0)) + "}}}";
    runTask(server.handleLine(line)); // shaders, meshes and fonts load once per process
    std::size_t replySize = 0;
    for (auto _ : state) {
        const auto reply = runTask(server.handleLine(line));
        replySize = reply ? reply->size() : 0;
        if (!reply || reply->find("\"isError\":false") == std::string::npos)
            state.SkipWithError("render_scene failed");
    }
    state.counters["reply_bytes"] = double(replySize);
    MCPDocumentRegistry::shared().unregisterDocument(*document);
}
BENCHMARK(BM_RenderSceneThroughServer)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond)->Iterations(5);

// The tool's phases, at max_side 1024 and 2048 (the most the tool gives) and at the scene's full
// 1290 × 2796 (argument 0). Each turn draws the picture twice: once alone (the render, read-back
// included), and once as the tool does: read back in strips with the first bands of the PNG
// deflated on the pool while the rest is read, then the rest of the PNG, Base64 and the reply.
// The extras are what the tool's turn takes beyond the render alone. Each figure is the median of
// the turns, so one turn that the machine interrupts does not move it. The renderer draws at the
// fitted size directly, so scaling costs nothing of its own.
void BM_RenderScenePhases(benchmark::State& state)
{
    const auto scene = bench::exportScene("Hero", 0);
    const double maxSide = state.range(0) == 0 ? 1e9 : double(state.range(0));
    const auto [width, height] = MCPTools::fittedRenderSize(1290, 2796, maxSide);
    auto drawn = std::make_shared<const RenderScene>(RenderScene::from(*scene));
    auto renderer = std::make_shared<ViewportRenderer>(gpu::Device::systemDefault(), [drawn] { return *drawn; });
    // Warm as the running app is after its first render and export: the renderer's pipelines and
    // every pool thread's compressor are made.
    const OffscreenImage warm = runTask(renderer->renderOffscreen(width, height));
    benchmark::DoNotOptimize(SceneExporter::encodePNG(warm.bytes, warm.width, warm.height).data());
    const std::size_t oneBandBytes = PngWriter::encodeBGRX(warm.bytes.data(), warm.width, warm.height, 1).size();

    std::vector<double> render, tool, renderRead, png, reply;
    std::size_t pngBytes = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(runTask(renderer->renderOffscreen(width, height)).bytes.data());
        render.push_back(since(start));

        const auto toolStart = std::chrono::steady_clock::now();
        PngWriter writer(width, height);
        const OffscreenImage image = runTask(renderer->renderOffscreen(
            width, height, std::nullopt, nullptr,
            [&writer](const OffscreenImage& picture, int first, int end) { writer.rowsFinal(picture.pixel(0, first), first, end); }));
        renderRead.push_back(since(toolStart));
        start = std::chrono::steady_clock::now();
        std::vector<std::uint8_t> bytes = SceneExporter::encodePNG(image.bytes, image.width, image.height, writer);
        png.push_back(since(start));
        pngBytes = bytes.size();
        start = std::chrono::steady_clock::now();
        const MCPToolResult result { { MCPToolResult::Text { "Scene" }, MCPToolResult::PNG { std::move(bytes) } }, false };
        benchmark::DoNotOptimize(result.jsonValue().encodedData());
        reply.push_back(since(start));
        tool.push_back(since(toolStart));
    }
    auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    };
    state.counters["render_ms"] = median(render);
    state.counters["tool_ms"] = median(tool);
    // The tool's render, read back in strips with the first bands deflated beside it.
    state.counters["render_strips_ms"] = median(renderRead);
    // The PNG left once the picture is read: the last bands, then the join.
    state.counters["png_rest_ms"] = median(png);
    state.counters["png_bytes"] = double(pngBytes);
    state.counters["png_size_vs_one_band_pct"] = 100.0 * double(pngBytes) / double(oneBandBytes);
    state.counters["base64_reply_ms"] = median(reply);
    state.counters["overhead_pct"] = 100 * (median(tool) - median(render)) / median(render);
    state.counters["width"] = width;
    state.counters["height"] = height;
}
BENCHMARK(BM_RenderScenePhases)->Arg(1024)->Arg(2048)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(15);

// The reply phase alone, many times over: a full-size frame's PNG (1.5 MB of bytes that compress
// no further) put in Base64 and encoded into the reply's JSON.
void BM_RenderSceneReply(benchmark::State& state)
{
    std::vector<std::uint8_t> bytes(1'500'000);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t((i * 2654435761u) >> 13);
    const MCPToolResult result { { MCPToolResult::Text { "Scene" }, MCPToolResult::PNG { std::move(bytes) } }, false };
    for (auto _ : state)
        benchmark::DoNotOptimize(result.jsonValue().encodedData());
}
BENCHMARK(BM_RenderSceneReply)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace tolvo
