/*
 * Times DeviceAsset::parse alone, since the file is read into memory once, before the timed loop,
 * and disk speed stays out of the result.
 */
#include "model/DeviceSpec.h"
#include "platform/resources/Resources.h"
#include "render/DeviceAsset.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

using namespace tolvo;

// Reading the largest phone's mesh file, which the renderer does the first time it draws that model.
static void BM_ParseDeviceMesh(benchmark::State& state)
{
    const DeviceSpec& spec = DeviceSpec::all().front();
    std::ifstream in(resourceDirectory() / "devices" / (spec.identifier + ".device"), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened also yields no bytes, so this one check covers a missing file
    // as well as an empty one.
    if (bytes.empty()) {
        state.SkipWithError("no mesh file; build the resources first");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(DeviceAsset::parse(bytes));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_ParseDeviceMesh)->Unit(benchmark::kMillisecond);
