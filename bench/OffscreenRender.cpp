#include "model/DeviceFinish.h"
#include "platform/compression/RawDeflate.h"
#include "model/DeviceSpec.h"
#include "render/ViewportRenderer.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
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

// The same render with each phase waited for and timed on its own.
void BM_OffscreenScenePhases(benchmark::State& state)
{
    runRender(*makeRenderer(), 1290, 2796, std::nullopt);
    auto total = std::make_shared<OffscreenTimings>();
    for (auto _ : state) {
        const auto renderer = makeRenderer();
        benchmark::DoNotOptimize(runRender(*renderer, 1290, 2796, std::nullopt, total));
    }
    const double n = double(state.iterations());
    state.counters["shadow_ms"] = total->shadowPassMs / n;
    state.counters["scene_ms"] = total->scenePassMs / n;
    state.counters["resolve_ms"] = total->resolveMs / n;
    state.counters["readback_ms"] = total->readbackMs / n;
}
BENCHMARK(BM_OffscreenScenePhases)->Unit(benchmark::kMillisecond);

// A PNG as the exporter writes it (8-bit RGB, every row Up-filtered, DEFLATE at level 4), so that
// the figure below covers the whole way to a file; a stand-in until the export layer's writer
// can be measured here.
void writePNG(const OffscreenImage& image, const std::filesystem::path& path)
{
    const std::size_t stride = std::size_t(image.width) * 3;
    std::vector<std::uint8_t> filtered((stride + 1) * std::size_t(image.height));
    std::vector<std::uint8_t> previous(stride, 0);
    std::vector<std::uint8_t> row(stride);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.pixel(x, y);
            row[std::size_t(x) * 3] = p[2];
            row[std::size_t(x) * 3 + 1] = p[1];
            row[std::size_t(x) * 3 + 2] = p[0];
        }
        std::uint8_t* out = filtered.data() + std::size_t(y) * (stride + 1);
        out[0] = 2;
        for (std::size_t i = 0; i < stride; ++i)
            out[i + 1] = std::uint8_t(row[i] - previous[i]);
        previous.swap(row);
    }
    std::vector<std::uint8_t> zlibStream { 0x78, 0x5e };
    const std::vector<std::uint8_t> deflated = deflateRaw(filtered, 4);
    zlibStream.insert(zlibStream.end(), deflated.begin(), deflated.end());
    const uLong adler = adler32(adler32(0, nullptr, 0), filtered.data(), uInt(filtered.size()));
    for (int shift = 24; shift >= 0; shift -= 8)
        zlibStream.push_back(std::uint8_t(adler >> shift));

    std::FILE* file = std::fopen(path.c_str(), "wb");
    auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
        const std::uint8_t length[4] = { std::uint8_t(data.size() >> 24), std::uint8_t(data.size() >> 16),
                                         std::uint8_t(data.size() >> 8), std::uint8_t(data.size()) };
        std::fwrite(length, 1, 4, file);
        std::fwrite(type, 1, 4, file);
        std::fwrite(data.data(), 1, data.size(), file);
        uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(type), 4);
        crc = crc32(crc, data.data(), uInt(data.size()));
        const std::uint8_t check[4] = { std::uint8_t(crc >> 24), std::uint8_t(crc >> 16), std::uint8_t(crc >> 8), std::uint8_t(crc) };
        std::fwrite(check, 1, 4, file);
    };
    const std::uint8_t signature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    std::fwrite(signature, 1, 8, file);
    const auto w = std::uint32_t(image.width);
    const auto h = std::uint32_t(image.height);
    chunk("IHDR", { std::uint8_t(w >> 24), std::uint8_t(w >> 16), std::uint8_t(w >> 8), std::uint8_t(w),
                    std::uint8_t(h >> 24), std::uint8_t(h >> 16), std::uint8_t(h >> 8), std::uint8_t(h), 8, 2, 0, 0, 0 });
    chunk("IDAT", zlibStream);
    chunk("IEND", {});
    std::fclose(file);
}

// The route of one exported scene end to end, as the comparison with an HTML template rendered
// by a browser measures it: a fresh renderer, the render, the PNG and the file.
void BM_OffscreenSceneToPNG(benchmark::State& state)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "tolvo-bench-scene.png";
    runRender(*makeRenderer(), 1290, 2796, std::nullopt);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const OffscreenImage image = runRender(*makeRenderer(), 1290, 2796, std::nullopt);
        writePNG(image, path);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::filesystem::remove(path);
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
