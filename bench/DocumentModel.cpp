/*
 * Measures how the cost of a document grows with its size, at 50, 100, 200 and 400, with the times
 * fitted to a straight line. Building is itself the timed work in the first benchmark. The other
 * two build their document once, before the loop, and time only work on it.
 */
#include "support/BenchDocument.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace tolvo;
using tolvo::bench::buildDocument;

namespace {

void BM_BuildDocument(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(buildDocument(static_cast<int>(state.range(0))));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildDocument)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

void BM_RepairSelection(benchmark::State& state)
{
    auto document = buildDocument(static_cast<int>(state.range(0)));
    const auto& scenes = document->scenes.peek();
    document->selectScenes(scenes);
    const auto last = scenes.back();
    document->selectLayers(last->layers(), *last);
    // No scene or layer changes between passes, so the time is that of going over the selection
    // again, not of recovering from a deletion.
    for (auto _ : state)
        document->repairSelection();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RepairSelection)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Complexity(benchmark::oN);

// Every scene resolved for every mode, as the renderer and the link observation read them.
void BM_ResolveScenes(benchmark::State& state)
{
    auto document = buildDocument(static_cast<int>(state.range(0)));
    // Copied once, outside the timing.
    const auto modes = document->modes->modes.peek();
    for (auto _ : state) {
        for (const auto& scene : document->scenes.peek()) {
            for (const DataMode& mode : modes)
                benchmark::DoNotOptimize(scene->layersForMode(mode.id));
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ResolveScenes)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Complexity(benchmark::oN);

} // namespace
