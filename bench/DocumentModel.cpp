#include "model/MockupDocument.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace tolvo;

namespace {

constexpr int layersPerScene = 5;
constexpr int modeCount = 10;
constexpr int collectionCount = 5;

// A project as a project file builds it: `sceneCount` scenes (a device and four texts each,
// every text customized in every other mode), `modeCount` modes and `collectionCount` collections
// of as many rows as scenes, handed to the document in one restore.
std::unique_ptr<MockupDocument> buildDocument(int sceneCount)
{
    auto document = std::make_unique<MockupDocument>(MockupDocument::SceneList {});
    for (int m = 1; m < modeCount; ++m)
        document->modes->addMode("Mode " + std::to_string(m), UUID());
    const auto modes = document->modes->modes.peek();

    MockupDocument::SceneList scenes;
    for (int s = 0; s < sceneCount; ++s) {
        auto scene = std::make_shared<MockupScene>("Scene " + std::to_string(s + 1), Point { s * 1520.0, 0 });
        MockupScene::LayerList layers = scene->baseLayers.peek();
        for (int t = 1; t < layersPerScene; ++t)
            layers.push_back(SceneLayer(scene->makeTextLayer()));
        scene->setLayers(layers);
        for (int m = 1; m < modeCount; ++m) {
            for (const SceneLayer& layer : layers) {
                if (layer.textLayer())
                    scene->setFork(layer.copy(layer.id()), modes[m].id);
            }
        }
        scenes.push_back(std::move(scene));
    }

    MockupDocument::CollectionList collections;
    for (int c = 0; c < collectionCount; ++c) {
        const auto fields = DataCollection::defaultFields();
        std::vector<DataRow> rows;
        for (int r = 0; r < sceneCount; ++r) {
            DataRow row { UUID(), {} };
            for (const DataMode& mode : modes)
                row.values[fields[0].id][mode.id] = DataValue::text("Headline " + mode.name);
            rows.push_back(std::move(row));
        }
        collections.push_back(std::make_shared<DataCollection>(UUID(), "Collection " + std::to_string(c + 1), document->modes, fields, std::move(rows)));
    }
    document->restore(std::move(scenes), std::move(collections), {});
    return document;
}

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
    for (auto _ : state)
        document->repairSelection();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RepairSelection)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Complexity(benchmark::oN);

// Every scene resolved for every mode, as the renderer and the link observation read them.
void BM_ResolveScenes(benchmark::State& state)
{
    auto document = buildDocument(static_cast<int>(state.range(0)));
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
