#include "support/BenchDocument.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace tolvo;
using tolvo::bench::buildDocument;

namespace {

// Every text layer of every scene (in every mode) follows its scene's row of the first
// collection's first field, and scene n follows row n.
std::unique_ptr<MockupDocument> buildLinkedDocument(int sceneCount)
{
    auto document = buildDocument(sceneCount);
    const auto& collection = document->collections.peek().front();
    const UUID fieldID = collection->fields.peek().front().id;
    const auto& rows = collection->rows.peek();
    const auto& scenes = document->scenes.peek();
    for (std::size_t s = 0; s < scenes.size(); ++s) {
        scenes[s]->rowLink.set(SceneRowLink { collection->id, rows[s].id });
        for (const SceneLayer& layer : scenes[s]->allLayers()) {
            if (TextLayer* text = layer.textLayer())
                text->link.set(DataLink { collection->id, fieldID, std::nullopt });
        }
    }
    document->applyLinks();
    return document;
}

// What runs after every edit of a project whose links are all in step: nothing is written.
void BM_ApplyLinksInStep(benchmark::State& state)
{
    auto document = buildLinkedDocument(static_cast<int>(state.range(0)));
    for (auto _ : state)
        document->applyLinks();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ApplyLinksInStep)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Complexity()->Unit(benchmark::kMicrosecond);

// One cell edit through the whole cycle: the change handler, the posted task, the application
// that writes the one linked layer, and the observation armed again.
void BM_CellEditCycle(benchmark::State& state)
{
    auto document = buildLinkedDocument(static_cast<int>(state.range(0)));
    document->startLinkSync();
    const auto& collection = document->collections.peek().front();
    const UUID fieldID = collection->fields.peek().front().id;
    const UUID rowID = collection->rows.peek().front().id;
    std::int64_t edit = 0;
    for (auto _ : state) {
        collection->setValue(DataValue::text("Edit " + std::to_string(++edit)), rowID, fieldID);
        QCoreApplication::processEvents();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CellEditCycle)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Complexity()->Unit(benchmark::kMicrosecond);

} // namespace
