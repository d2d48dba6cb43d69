#include "export/BatchExporter.h"
#include "export/ModeExport.h"
#include "model/MockupDocument.h"
#include "platform/async/CoreCount.h"
#include "support/ExportBenchScene.h"
#include "support/RunTask.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>

namespace tolvo {
namespace {

using bench::runTask;

// The whole export of 20 store screenshots into a folder: render, read back, encode and write
// each, with encoding and writing on the pool beside the next render. With `turned`, each scene
// turns its phone a degree further, so no scene can reuse the shadows of the one before.
void exportTwentyScenes(benchmark::State& state, bool turned)
{
    constexpr int sceneCount = 20;
    BatchExporter::SceneList scenes;
    for (int i = 0; i < sceneCount; ++i)
        scenes.push_back(bench::exportScene("Screen " + std::to_string(i + 1), i, turned ? -22.0f + float(i) : -22.0f));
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
    state.counters["threads"] = double(usableCoreCount());
}

// Scenes laid out alike, as a set of store screenshots often is.
void BM_ExportScenes(benchmark::State& state)
{
    exportTwentyScenes(state, false);
}
BENCHMARK(BM_ExportScenes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ExportTurnedScenes(benchmark::State& state)
{
    exportTwentyScenes(state, true);
}
BENCHMARK(BM_ExportTurnedScenes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// A 10-scene project in 5 modes exported per mode (50 files in 5 folders) against the same 10
// scenes in one mode: the time per file of each, to compare.
void BM_ExportModes(benchmark::State& state)
{
    constexpr int sceneCount = 10;
    const int modes = int(state.range(0));
    MockupDocument::SceneList scenes;
    for (int i = 0; i < sceneCount; ++i)
        scenes.push_back(bench::exportScene("Screen " + std::to_string(i + 1), i));
    auto document = std::make_shared<MockupDocument>(std::move(scenes));
    for (int m = 1; m < modes; ++m)
        document->modes->addMode("Mode " + std::to_string(m + 1), UUID());
    std::vector<UUID> ids;
    for (const auto& scene : document->scenes.get())
        ids.push_back(scene->id);
    {
        QTemporaryDir warm;
        runTask(BatchExporter::write({ document->scenes.get().front() }, warm.path().toStdString(), ExportScale::x1));
    }
    double seconds = 0;
    std::size_t files = 0;
    for (auto _ : state) {
        QTemporaryDir folder;
        const auto start = std::chrono::steady_clock::now();
        auto written = runTask(ModeExport::run(ids, document, ModeExport::allJobs(*document), folder.path().toStdString(),
                                               ExportScale::x1));
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        seconds += elapsed;
        files += written.size();
        state.SetIterationTime(elapsed);
    }
    if (files != std::size_t(state.iterations()) * std::size_t(sceneCount * modes))
        state.SkipWithError("not every file was written");
    state.counters["ms_per_file"] = files ? seconds * 1000 / double(files) : 0;
}
BENCHMARK(BM_ExportModes)->Arg(1)->Arg(5)->ArgName("modes")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The largest export: one scene at 16384 × 16384 pixels (8192 × 8192 at ×2), rendered in
// tiles, encoded and written. Run alone to read its peak memory.
void BM_ExportLargest(benchmark::State& state)
{
    auto scene = bench::exportScene("Largest", 0);
    scene->size.set(SceneSize { 8192, 8192 });
    for (auto _ : state) {
        QTemporaryDir folder;
        const auto start = std::chrono::steady_clock::now();
        auto files = runTask(BatchExporter::write({ scene }, folder.path().toStdString(), ExportScale::x2));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (files.size() != 1)
            state.SkipWithError("the file was not written");
    }
}
BENCHMARK(BM_ExportLargest)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace tolvo
