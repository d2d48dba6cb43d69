#include "model/DeviceFinish.h"
#include "export/AtomicFileWriter.h"
#include "export/PngWriter.h"
#include "model/DeviceSpec.h"
#include "render/ViewportRenderer.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <vector>

namespace tolvo {
namespace {

// An export-sized store screenshot: one phone with a screenshot under a headline.
std::shared_ptr<RenderScene> exportScene()
{
    auto scene = std::make_shared<RenderScene>();
    scene->size = { 1290, 2796 };
    BackgroundGradient gradient;
    gradient.stops = { { { 1.0f, 0.84f, 0.67f }, 0 }, { { 0.77f, 0.36f, 0.63f }, 1 } };
    gradient.angle = 160;
    scene->background = SceneBackground::gradient(gradient);

    RenderScene::Text headline;
    headline.content = TextContent::defaultValue();
    headline.content.text = "Track every *run*\nin one glance";
    headline.center = { 645, 320 };
    scene->layers.push_back({ headline, true });

    RenderScene::Device device;
    device.spec = *DeviceSpec::withIdentifier("iphone-18-pro-max");
    device.transform.rotationDegrees = { -6, -22, 0 };
    device.appearance = appearance(device.spec.finishes.front());
    auto image = std::make_shared<RGBAImage>();
    image->width = 1290;
    image->height = 2796;
    image->bytes.assign(image->bytesPerRow() * std::size_t(image->height), 0);
    for (std::size_t i = 0; i < image->bytes.size(); i += 4) {
        image->bytes[i] = std::uint8_t(i / 4 % 1290 / 6);
        image->bytes[i + 1] = std::uint8_t(i / 4 / 1290 / 12);
        image->bytes[i + 2] = 180;
        image->bytes[i + 3] = 255;
    }
    device.screenImage = ImageAsset { UUID(), image, "screenshot.png", std::make_shared<const ImageBytes>(), "png" };
    scene->layers.push_back({ device, true });
    return scene;
}

OffscreenImage runRender(ViewportRenderer& renderer, int width, int height, std::optional<Rect> region,
                         std::shared_ptr<OffscreenTimings> timings = nullptr)
{
    std::optional<std::function<OffscreenImage()>> result;
    renderer.renderOffscreen(width, height, region, std::move(timings)).start([&](std::function<OffscreenImage()> value) {
        result = std::move(value);
    });
    // Sleeps between events as the application's loop does: spinning here would take a core
    // from the rasteriser and measure the wait, not the render.
    while (!result)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return (*result)();
}

std::shared_ptr<ViewportRenderer> makeRenderer()
{
    // One scene for the run, so its screenshot keeps its id and is uploaded only once.
    static const std::shared_ptr<RenderScene> shared = exportScene();
    return std::make_shared<ViewportRenderer>(gpu::Device::systemDefault(), [scene = shared] { return *scene; });
}

// The whole export render as the exporter runs it: a fresh renderer per scene, so the shadow
// pass is included; screenshot and text are uploaded once beforehand, as for every scene but
// the first of an export.
void BM_OffscreenScene(benchmark::State& state)
{
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    const std::optional<Rect> region = width == 1290 ? std::nullopt : std::optional<Rect>(Rect(645, 0, 645, 1398));
    runRender(*makeRenderer(), width, height, region);
    for (auto _ : state) {
        const auto renderer = makeRenderer();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(runRender(*renderer, width, height, region));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_OffscreenScene)->Args({ 1290, 2796 })->Args({ 645, 1398 })->UseManualTime()->Unit(benchmark::kMillisecond);

// Where one exported scene's time goes: the render with each phase, and each part of the scene
// pass, waited for and timed on its own, then the PNG's bands and join, and the file's write.
// The stages run one after another, so their sum is a little above the unmeasured route; run it
// with LP_NUM_THREADS (and taskset) to see how the shares move with fewer cores.
void BM_ExportStages(benchmark::State& state)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::string name = "tolvo-bench-stages.png";
    runRender(*makeRenderer(), 1290, 2796, std::nullopt);
    auto render = std::make_shared<OffscreenTimings>();
    PngWriter::Timings png;
    double writeMs = 0;
    for (auto _ : state) {
        const OffscreenImage image = runRender(*makeRenderer(), 1290, 2796, std::nullopt, render);
        const std::vector<std::uint8_t> bytes = PngWriter::encodeBGRX(image.bytes.data(), image.width, image.height, 0, &png);
        const auto start = std::chrono::steady_clock::now();
        AtomicFileWriter::write(folder, name, bytes);
        writeMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    std::filesystem::remove(folder / name);
    const double n = double(state.iterations());
    const std::pair<const char*, double> stages[] = {
        { "shadow_map_ms", render->shadowMapMs }, { "backdrop_shadow_ms", render->backdropShadowMs },
        { "flat_ms", render->flatMs },            { "clear_ms", render->clearMs },
        { "device_ms", render->deviceMs },
        { "screen_ms", render->screenMs },        { "backdrop_ms", render->backdropMs },
        { "text_ms", render->textMs },            { "glass_ms", render->glassMs },
        { "resolve_ms", render->resolveMs },      { "readback_ms", render->readbackMs },
        { "png_bands_ms", png.bandsMs },          { "png_join_ms", png.joinMs },
        { "write_ms", writeMs },
    };
    for (const auto& [stage, total] : stages)
        state.counters[stage] = total / n;
    state.counters["sum_ms"] = (render->totalMs() + png.bandsMs + png.joinMs + writeMs) / n;
}
BENCHMARK(BM_ExportStages)->Unit(benchmark::kMillisecond);

// The route of one exported scene end to end, as the comparison with an HTML template rendered
// by a browser measures it: a fresh renderer, the render, the PNG and the file.
void BM_OffscreenSceneToPNG(benchmark::State& state)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::string name = "tolvo-bench-scene.png";
    runRender(*makeRenderer(), 1290, 2796, std::nullopt);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const OffscreenImage image = runRender(*makeRenderer(), 1290, 2796, std::nullopt);
        AtomicFileWriter::write(folder, name, PngWriter::encodeBGRX(image.bytes.data(), image.width, image.height));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // TOLVO_BENCH_OUTPUT=scene.png keeps the last picture for looking at beside the HTML route's.
    if (const char* keep = std::getenv("TOLVO_BENCH_OUTPUT"))
        std::filesystem::copy_file(folder / name, keep, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(folder / name);
}
BENCHMARK(BM_OffscreenSceneToPNG)->UseManualTime()->Unit(benchmark::kMillisecond);

// The machine's memory bandwidth, reported beside the render figures: a copy of one
// 1290 × 2796 BGRA frame (10.6 MB).
void BM_MemcpyFrame(benchmark::State& state)
{
    const std::size_t size = std::size_t(1290) * 2796 * 4;
    std::vector<std::uint8_t> source(size, 1);
    std::vector<std::uint8_t> target(size, 0);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), size);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(size));
}
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tolvo
