/*
 * Times the menu state computed directly from a document, the same computation driven by a binding
 * during a drag, and a visible editor switching between its two modes. All three start from the
 * same kind of large document with a selection in its middle scene. The drag and the switch rely
 * on the event loop: changes are made first, then processEvents runs the work they posted.
 */
#include "app/EditorMenuState.h"
#include "app/EditorView.h"
#include "canvas/CanvasCamera.h"
#include "canvas/CanvasPreferences.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "platform/defaults/UserDefaults.h"
#include "support/BenchDocument.h"
#include "support/MemcpyFrame.h"
#include "ui/ModelBinding.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace tolvo {
namespace {

// A large project: 50 scenes of 10 layers (500 in all) in 10 modes, three layers of the
// middle scene selected.
std::unique_ptr<MockupDocument> editorBenchDocument()
{
    auto document = bench::buildDocument(50);
    for (const auto& scene : document->scenes.peek()) {
        MockupScene::LayerList layers = scene->baseLayers.peek();
        // Tops each scene up to ten layers; one that already has ten or more keeps what it has.
        // This also guarantees that indices 1 to 3 exist for the selection below.
        while (layers.size() < 10)
            layers.push_back(SceneLayer(scene->makeTextLayer()));
        scene->setLayers(layers);
    }
    MockupScene& middle = *document->scenes.peek()[25];
    const auto layers = middle.layers();
    document->selectLayers({ layers[1], layers[2], layers[3] }, middle);
    return document;
}

// Member order matters: the folder must exist before defaults takes a path inside it, and
// preferences is built on defaults. Destruction runs in reverse, so the folder goes last.
struct EditorBenchPreferences {
    QTemporaryDir folder;
    UserDefaults defaults { std::filesystem::path(folder.path().toStdString()) / "defaults.ini" };
    CanvasPreferences preferences { defaults };
};

void BM_EditorMenuState(benchmark::State& state)
{
    auto document = editorBenchDocument();
    EditorBenchPreferences preferences;
    for (auto _ : state) {
        EditorMenuState menus = editorMenuState(document.get(), preferences.preferences, true);
        benchmark::DoNotOptimize(menus);
    }
}
BENCHMARK(BM_EditorMenuState)->Unit(benchmark::kMicrosecond);

// A drag frame: the dragged layer moves, the menus' binding hears of it and recomputes on the
// next turn, once however many changes the frame made.
void BM_EditorMenuStateWhileDragging(benchmark::State& state)
{
    auto document = editorBenchDocument();
    EditorBenchPreferences preferences;
    QObject owner;
    int computed = 0;
    ModelBinding::bind(&owner, [&] {
        benchmark::DoNotOptimize(editorMenuState(document.get(), preferences.preferences, true));
        ++computed;
    });
    TextLayer* dragged = document->scenes.peek()[25]->layers()[1].textLayer();
    float x = 0;
    for (auto _ : state) {
        // Four moves come before the event loop turns, and x keeps rising so that each brings a
        // new position.
        for (int change = 0; change < 4; ++change)
            dragged->center.set(glm::vec2(x += 1, 100));
        QCoreApplication::processEvents();
    }
    // Leaves out the run made at binding: 101 runs over 100 frames give 1.
    state.counters["computed_per_frame"] = benchmark::Counter(double(computed - 1) / double(state.iterations()));
}
BENCHMARK(BM_EditorMenuStateWhileDragging)->Unit(benchmark::kMicrosecond);

// Scenes → data → scenes in a shown 1440 × 900 editor: each switch laid out and painted.
void BM_EditorSwitchScenesAndData(benchmark::State& state)
{
    const QString built = QCoreApplication::applicationDirPath() + "/../resources";
    // A value already set in the environment wins over the built folder.
    if (qEnvironmentVariableIsEmpty("TOLVO_RESOURCE_DIR") && QDir(built).exists())
        qputenv("TOLVO_RESOURCE_DIR", QDir(built).absolutePath().toLocal8Bit());
    auto document = editorBenchDocument();
    CanvasCamera camera;
    auto editor = std::make_unique<EditorView>(*document, camera);
    editor->setCollectionEditor(new QWidget);
    editor->resize(1440, 900);
    editor->show();
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents();
    for (auto _ : state) {
        editor->setMode(EditorMode::data);
        // repaint() paints at once, where update() would only post a paint that could merge with
        // others.
        editor->repaint();
        QCoreApplication::processEvents();
        editor->setMode(EditorMode::scenes);
        editor->repaint();
        QCoreApplication::processEvents();
    }
    // The editor was given references to document and camera, so it goes before them.
    editor.reset();
}
BENCHMARK(BM_EditorSwitchScenesAndData)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tolvo
