/*
 * Times moving a phone screenshot and a phone mesh from memory to the GPU. Each benchmark prepares
 * its pixels or parsed mesh before the timed loop, so file reading and parsing are not counted.
 * Without a device, both report an error and stop early.
 */
#include "model/DeviceSpec.h"
#include "platform/gpu/Device.h"
#include "platform/image/RegularFile.h"
#include "platform/resources/Resources.h"
#include "render/DeviceAsset.h"
#include "render/GPUMesh.h"
#include "render/ScreenTextureCache.h"

#include <benchmark/benchmark.h>

using namespace tolvo;

namespace {

// A screenshot of the largest phone's size, one upload with its mipmaps per iteration.
void BM_UploadScreenshotWithMipmaps(benchmark::State& state)
{
    auto device = gpu::Device::systemDefault();
    if (!device) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    ScreenTextureCache cache(device);
    auto bitmap = std::make_shared<RGBAImage>();
    bitmap->width = 1290;
    bitmap->height = 2796;
    bitmap->bytes.resize(bitmap->bytesPerRow() * bitmap->height);
    // Fills the picture with a varying pattern instead of one flat value. The cast wraps at 256,
    // so byte 100 becomes 700 % 256 = 188.
    for (std::size_t i = 0; i < bitmap->bytes.size(); ++i)
        bitmap->bytes[i] = std::uint8_t(i * 7 + i / 5163);
    ImageAsset asset;
    asset.image = bitmap;
    asset.name = "Screenshot.png";
    for (auto _ : state) {
        // A new id for the same pixels makes the cache treat each pass as another screenshot; with
        // a repeated id it could return the texture it already has.
        asset.id = UUID();
        benchmark::DoNotOptimize(cache.texture(asset));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bitmap->bytes.size()));
}
BENCHMARK(BM_UploadScreenshotWithMipmaps)->Unit(benchmark::kMillisecond);

// Every part of the largest phone's mesh into GPU buffers.
void BM_UploadDeviceMesh(benchmark::State& state)
{
    auto device = gpu::Device::systemDefault();
    const auto bytes = readRegularFile(resourceDirectory() / "devices" / "iphone-18-pro-max.device");
    if (!device || !bytes) {
        state.SkipWithError("no OpenGL device or no mesh file");
        return;
    }
    const auto parts = DeviceAsset::parse(*bytes);
    std::size_t vertices = 0;
    for (const auto& [slot, mesh] : parts)
        vertices += mesh.vertices.size();
    for (auto _ : state) {
        for (const auto& [slot, mesh] : parts) {
            // Parts without indices are skipped. Each GPUMesh is a temporary, so its destruction
            // is timed as well.
            if (!mesh.indices.empty())
                benchmark::DoNotOptimize(GPUMesh(*device, mesh, "Bench"));
        }
    }
    state.counters["vertices"] = double(vertices);
}
BENCHMARK(BM_UploadDeviceMesh)->Unit(benchmark::kMillisecond);

} // namespace
