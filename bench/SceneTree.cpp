#include "export/ui/SceneExportController.h"
#include "model/MockupDocument.h"
#include "sidebar/SceneTreeOutline.h"
#include "sidebar/SceneTreeView.h"
#include "sidebar/TreeRow.h"
#include "support/MemcpyFrame.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <benchmark/benchmark.h>

namespace tolvo {
namespace {

// A project of 200 scenes with ten layers each (a device and nine texts): 2,000 layers.
std::shared_ptr<MockupDocument> sceneTreeBenchDocument()
{
    MockupDocument::SceneList scenes;
    for (int i = 0; i < 200; ++i) {
        auto scene = std::make_shared<MockupScene>("Scene " + std::to_string(i + 1), Point { i * 1400.0, 0 });
        MockupScene::LayerList layers = scene->baseLayers.peek();
        for (int t = 0; t < 9; ++t) {
            TextContent content;
            content.text = "Headline " + std::to_string(t + 1);
            content.width = 1000;
            content.height = 200;
            layers.push_back(SceneLayer(std::make_shared<TextLayer>(UUID(), content, glm::vec2(600, 300 + t * 200))));
        }
        scene->baseLayers.set(layers);
        scenes.push_back(scene);
    }
    auto document = std::make_shared<MockupDocument>(scenes);
    document->select(scenes[0]->id, std::nullopt);
    return document;
}

// The tree of the benchmark project, shown in a 600-point-high sidebar.
struct ShownSceneTree {
    ShownSceneTree()
    {
        tree.resize(260, 600);
        tree.show();
        QApplication::processEvents();
    }

    std::shared_ptr<MockupDocument> document = sceneTreeBenchDocument();
    SceneExportController exporter;
    SceneTreeView tree { *document, exporter };
};

bool sceneTreeNeedsWidgets(benchmark::State& state)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    state.SkipWithError("the tree needs a widgets application");
    return true;
}

// The outline alone: which rows the 2,200-row tree has.
void BM_SceneTreeOutline(benchmark::State& state)
{
    auto document = sceneTreeBenchDocument();
    const std::unordered_set<UUID> collapsed;
    for (auto _ : state)
        benchmark::DoNotOptimize(sceneTreeOutline(*document, collapsed));
}
BENCHMARK(BM_SceneTreeOutline)->Unit(benchmark::kMillisecond);

// Building the tree: the outline and the rows in view of a 600-point sidebar.
void BM_SceneTreeBuild(benchmark::State& state)
{
    if (sceneTreeNeedsWidgets(state))
        return;
    auto document = sceneTreeBenchDocument();
    SceneExportController exporter;
    int made = 0;
    for (auto _ : state) {
        SceneTreeView tree(*document, exporter);
        tree.resize(260, 600);
        tree.refreshNow();
        made = tree.madeRowCount();
    }
    state.counters["rows made"] = made;
}
BENCHMARK(BM_SceneTreeBuild)->Unit(benchmark::kMillisecond);

// A selection change: the tree's work on its next refresh, rows updated in place.
void BM_SceneTreeSelectionChange(benchmark::State& state)
{
    if (sceneTreeNeedsWidgets(state))
        return;
    ShownSceneTree shown;
    MockupDocument* document = shown.document.get();
    SceneTreeView& tree = shown.tree;
    const MockupScene& first = *document->scenes.peek()[0];
    const std::vector<UUID> ids = layerIDs(first.layers());
    TreeRow* probe = tree.row(ids[0]);
    std::size_t i = 0;
    for (auto _ : state) {
        document->selectLayer(*first.findLayer(ids[i++ % ids.size()]), first);
        tree.refreshNow();
    }
    if (tree.row(ids[0]) != probe)
        state.SkipWithError("a selection change rebuilt the rows");
}
BENCHMARK(BM_SceneTreeSelectionChange)->Unit(benchmark::kMicrosecond);

// Scrolling by a screenful and painting: only the rows in view are made and painted.
void BM_SceneTreeScrollAndPaint(benchmark::State& state)
{
    if (sceneTreeNeedsWidgets(state))
        return;
    ShownSceneTree shown;
    SceneTreeView& tree = shown.tree;
    QImage image(tree.size(), QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        QScrollBar* bar = tree.verticalScrollBar();
        bar->setValue((step++ * 600) % bar->maximum());
        tree.render(&image);
    }
    state.counters["rows made"] = tree.madeRowCount();
}
BENCHMARK(BM_SceneTreeScrollAndPaint)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tolvo
