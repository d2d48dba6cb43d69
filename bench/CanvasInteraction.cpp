#include "canvas/ArtboardShadow.h"
#include "canvas/ArtboardView.h"
#include "canvas/CanvasCamera.h"
#include "canvas/CanvasPreferences.h"
#include "canvas/CanvasView.h"
#include "canvas/ViewportInputView.h"
#include "canvas/ViewportSession.h"
#include "canvas/ViewportView.h"
#include "model/LayerProjection.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "model/StudioCamera.h"
#include "platform/defaults/UserDefaults.h"
#include "support/ExportBenchScene.h"
#include "support/MemcpyFrame.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QMouseEvent>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>

namespace tolvo {
namespace {

// A canvas of 1440 × 900 points over `sceneCount` of the offscreen bench's scenes in a row,
// fitted, shown on the offscreen platform with their live pictures: each turn of the main loop
// lays out what changed and paints it into the window's backing store, as on screen. Run with
// QT_SCALE_FACTOR=2 for a pixel ratio of 2 and LP_NUM_THREADS=2 for the small machine.
struct CanvasBench {
    explicit CanvasBench(int sceneCount)
        : defaults(std::filesystem::path(folder.path().toStdString()) / "defaults.ini")
        , preferences(defaults)
    {
        MockupDocument::SceneList scenes;
        for (int s = 0; s < sceneCount; ++s) {
            auto scene = bench::exportScene("Scene " + std::to_string(s + 1), s);
            scene->position.set(Point { s * 1500.0, 0 });
            scenes.push_back(scene);
        }
        document = std::make_shared<MockupDocument>(scenes);
        view = std::make_unique<CanvasView>(*document, camera, nullptr, &preferences);
        view->resize(1440, 900);
        view->show();
        turn();
        waitForPictures();
    }

    // One turn of the main loop: the canvas lays out and repaints what changed.
    static void turn() { QApplication::processEvents(); }

    std::vector<ViewportView*> viewports() const
    {
        std::vector<ViewportView*> result;
        for (ArtboardView* artboard : view->artboards())
            result.push_back(artboard->viewport());
        return result;
    }
    bool picturesSettled() const
    {
        return std::ranges::all_of(viewports(), [](ViewportView* v) {
            return !v->region() || (!v->isWaitingForSize() && !v->session().isRendering() && !v->session().hasWaitingRequest()
                                       && (!v->session().picture().isNull() || !v->message().isEmpty()));
        });
    }
    int renderCount() const
    {
        int count = 0;
        for (ViewportView* v : viewports())
            count += v->session().renderCount();
        return count;
    }
    // Runs the main loop until every scene on screen shows its current picture; the time taken.
    double waitForPictures(int timeoutMs = 60000) const
    {
        QElapsedTimer timer;
        timer.start();
        while (!picturesSettled() && timer.elapsed() < timeoutMs) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::usleep(500);
        }
        return double(timer.nsecsElapsed()) / 1e6;
    }

    QTemporaryDir folder;
    UserDefaults defaults;
    CanvasPreferences preferences;
    CanvasCamera camera;
    std::shared_ptr<MockupDocument> document;
    std::unique_ptr<CanvasView> view;
};

// A pointer event as the window system delivers it to `widget`.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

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

// A pan step over 20 fitted scenes: the camera moves, the artboards follow, the canvas repaints,
// and no scene renders again.
void BM_PanTwentyScenes(benchmark::State& state)
{
    CanvasBench bench(20);
    const int renders = bench.renderCount();
    measureTurns(state, bench, [&](int i) {
        const double d = (i % 40 < 20) ? 3 : -3;
        bench.camera.panBy(d, d / 2);
    });
    state.counters["renders"] = bench.renderCount() - renders;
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

// A pinch from fitted to twice the zoom over 20 scenes in 15 steps, one a turn; then the time
// until every scene on screen shows its new picture, rendered one at a time between turns.
void BM_ZoomInThenRender(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        CanvasBench bench(20);
        state.ResumeTiming();
        double worstTurn = 0;
        for (int i = 0; i < 15; ++i) {
            const double start = threadMilliseconds();
            bench.camera.zoomBy(std::pow(2.0, 1.0 / 15), Point { 720, 450 });
            CanvasBench::turn();
            worstTurn = std::max(worstTurn, threadMilliseconds() - start);
        }
        const int renders = bench.renderCount();
        state.counters["settle_ms"] = bench.waitForPictures();
        state.counters["renders"] = bench.renderCount() - renders;
        state.counters["worst_turn_ms"] = worstTurn;
    }
}
BENCHMARK(BM_ZoomInThenRender)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// A device dragged across its scene at zoom 0.25 (the scene 322 × 699 points) with a pointer
// event every 8 ms through the scene's input view: the main thread's time from each event to
// the repainted canvas, and the time between new pictures.
void BM_DeviceDragAtQuarterZoom(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        CanvasBench bench(1);
        bench.camera.setHasUserNavigated(true);
        bench.camera.setZoom(0.25);
        bench.camera.setOffset({ 720 - 1290 * 0.25 / 2, 450 - 2796 * 0.25 / 2 });
        CanvasBench::turn();
        bench.waitForPictures();
        ArtboardView* artboard = bench.view->artboards().front();
        ViewportView* viewport = artboard->viewport();
        std::vector<double> pictures;
        QElapsedTimer clock;
        QObject::connect(&viewport->session(), &ViewportSession::pictureChanged, [&] { pictures.push_back(double(clock.nsecsElapsed()) / 1e6); });
        const MockupScene& scene = *bench.document->scenes.get()[0];
        const Point centre = projectedDeviceCenter(*scene.layers()[0].deviceLayer(), StudioCamera {}, 1290, 2796);
        const QPoint start(int(centre.x * 0.25), int(centre.y * 0.25));
        state.ResumeTiming();

        clock.start();
        sendMouse(artboard->input(), QEvent::MouseButtonPress, start, Qt::LeftButton);
        double worstEvent = 0;
        double totalEvent = 0;
        const int events = 90;
        for (int i = 1; i <= events; ++i) {
            while (clock.nsecsElapsed() < qint64(i) * 8'000'000)
                QApplication::processEvents(QEventLoop::AllEvents, 1);
            const double begin = threadMilliseconds();
            const QPoint at = start + QPoint(int(60 * std::sin(i / 15.0)), int(40 * std::sin(i / 11.0)));
            sendMouse(artboard->input(), QEvent::MouseMove, at, Qt::LeftButton);
            CanvasBench::turn();
            const double spent = threadMilliseconds() - begin;
            worstEvent = std::max(worstEvent, spent);
            totalEvent += spent;
        }
        sendMouse(artboard->input(), QEvent::MouseButtonRelease, start, Qt::NoButton);
        const double dragEnd = double(clock.nsecsElapsed()) / 1e6;
        bench.waitForPictures();

        double worstGap = 0;
        for (std::size_t i = 1; i < pictures.size(); ++i) {
            if (pictures[i - 1] < dragEnd)
                worstGap = std::max(worstGap, pictures[i] - pictures[i - 1]);
        }
        const auto during = std::ranges::count_if(pictures, [&](double t) { return t <= dragEnd; });
        state.counters["event_mean_ms"] = totalEvent / events;
        state.counters["event_worst_ms"] = worstEvent;
        state.counters["pictures"] = double(pictures.size());
        state.counters["picture_every_ms"] = during > 0 ? dragEnd / double(during) : 0;
        state.counters["worst_gap_ms"] = worstGap;
    }
}
BENCHMARK(BM_DeviceDragAtQuarterZoom)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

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
