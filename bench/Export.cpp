#include "export/BatchExporter.h"
#include "support/ExportBenchScene.h"
#include "support/RunTask.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace tolvo {
namespace {

using bench::runTask;

// The whole export of 20 store screenshots into a folder: render, read back, encode and write
// each, with encoding and writing on the pool beside the next render.
void BM_ExportScenes(benchmark::State& state)
{
    constexpr int sceneCount = 20;
    BatchExporter::SceneList scenes;
    for (int i = 0; i < sceneCount; ++i)
        scenes.push_back(bench::exportScene("Screen " + std::to_string(i + 1), i));
    {
        // Shaders, meshes and fonts are loaded once per process, before the first export.
        QTemporaryDir warm;
        runTask(BatchExporter::write({ scenes.front() }, warm.path().toStdString(), ExportScale::x1));
    }
    double seconds = 0;
    for (auto _ : state) {
        QTemporaryDir folder;
        const auto start = std::chrono::steady_clock::now();
        auto files = runTask(BatchExporter::write(scenes, folder.path().toStdString(), ExportScale::x1));
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        seconds += elapsed;
        state.SetIterationTime(elapsed);
        if (files.size() != std::size_t(sceneCount))
            state.SkipWithError("not every scene was written");
    }
    state.counters["ms_per_scene"] = seconds * 1000 / double(state.iterations() * sceneCount);
    state.counters["threads"] = double(std::thread::hardware_concurrency());
}
BENCHMARK(BM_ExportScenes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
} // namespace tolvo
