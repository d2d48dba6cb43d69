#include "canvas/ArtboardShadow.h"
#include "canvas/CanvasCamera.h"
#include "canvas/CanvasPreferences.h"
#include "canvas/CanvasView.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "platform/defaults/UserDefaults.h"
#include "support/MemcpyFrame.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

namespace tolvo {
namespace {

// A canvas of 1440 × 900 points over `sceneCount` scenes in a row, fitted, shown on the offscreen
// platform: each turn of the main loop lays out what changed and paints it into the window's
// backing store, as on screen. Run with QT_SCALE_FACTOR=2 for a pixel ratio of 2.
struct CanvasBench {
    explicit CanvasBench(int sceneCount)
        : defaults(std::filesystem::path(folder.path().toStdString()) / "defaults.ini")
        , preferences(defaults)
    {
        MockupDocument::SceneList scenes;
        for (int s = 0; s < sceneCount; ++s)
            scenes.push_back(std::make_shared<MockupScene>("Scene " + std::to_string(s + 1), Point { s * 1520.0, 0 }));
        document = std::make_shared<MockupDocument>(scenes);
        view = std::make_unique<CanvasView>(*document, camera, nullptr, &preferences);
        view->resize(1440, 900);
        view->show();
        turn();
    }

    // One turn of the main loop: the canvas lays out and repaints what changed.
    static void turn() { QApplication::processEvents(); }

    QTemporaryDir folder;
    UserDefaults defaults;
    CanvasPreferences preferences;
    CanvasCamera camera;
    std::shared_ptr<MockupDocument> document;
    std::unique_ptr<CanvasView> view;
};

// CPU time of this thread in milliseconds: on a busy machine it shows the work itself, where the
// wall clock also counts waiting for a core.
double threadMilliseconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Runs `step` and one turn per iteration, reporting the main thread's share.
template <class Step>
void measureTurns(benchmark::State& state, CanvasBench& bench, Step step)
{
    double cpu = 0;
    int i = 0;
    for (auto _ : state) {
        const double start = threadMilliseconds();
        step(i++);
        CanvasBench::turn();
        cpu += threadMilliseconds() - start;
    }
    state.counters["main_cpu_ms"] = cpu / double(state.iterations());
    state.counters["ratio"] = bench.view->devicePixelRatioF();
}

// A pan step over 20 fitted scenes: the camera moves, the artboards follow, the canvas repaints.
void BM_PanTwentyScenes(benchmark::State& state)
{
    CanvasBench bench(20);
    measureTurns(state, bench, [&](int i) {
        const double d = (i % 40 < 20) ? 3 : -3;
        bench.camera.panBy(d, d / 2);
    });
}
BENCHMARK(BM_PanTwentyScenes)->Unit(benchmark::kMillisecond);

// A zoom step over 20 scenes about the view's centre: the dot grid's spacing changes each time.
void BM_ZoomTwentyScenes(benchmark::State& state)
{
    CanvasBench bench(20);
    measureTurns(state, bench, [&](int i) {
        bench.camera.zoomBy((i % 20 < 10) ? 1.06 : 1 / 1.06, Point { 720, 450 });
    });
}
BENCHMARK(BM_ZoomTwentyScenes)->Unit(benchmark::kMillisecond);

QImage frameAt(double ratio)
{
    QImage frame(int(1440 * ratio), int(900 * ratio), QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(ratio);
    return frame;
}

// The shadows of 20 artboards, the canvas's costliest layer after the dots.
void BM_TwentyArtboardShadows(benchmark::State& state)
{
    const double ratio = double(state.range(0));
    QImage frame = frameAt(ratio);
    frame.fill(Qt::white);
    ArtboardShadow shadow;
    for (auto _ : state) {
        QPainter painter(&frame);
        for (int s = 0; s < 20; ++s)
            shadow.paint(painter, QRectF(40 + s * 68, 300, 59, 129), QColor(0, 0, 0, 38));
    }
}
BENCHMARK(BM_TwentyArtboardShadows)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tolvo
