// The live viewport on llvmpipe: a device dragged over its scene, and the memory a large
// project holds when zoomed in on scene after scene. Run it with LP_NUM_THREADS=8 and =2 to
// compare the two machines of the budget:
//   LP_NUM_THREADS=2 build/bench/bench_CanvasViewport
// The canvas is 1440 × 900 points; zoom 0.25 shows the 1290 × 2796 scene as 322 × 699 points.
#include "canvas/ViewportCoordinator.h"
#include "canvas/ViewportSession.h"
#include "model/Arranging.h"
#include "model/DeviceLayer.h"
#include "model/MockupDocument.h"
#include "support/ExportBenchScene.h"
#include "support/MemcpyFrame.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

namespace tolvo {
namespace {

// What the live view asks its session for: the whole scene at `zoom` and `ratio`.
ViewportSession::Request wholeScene(const MockupScene& scene, double zoom, double ratio)
{
    const SceneSize size = scene.size.get();
    return { Rect(0, 0, double(size.width), double(size.height)), int(std::lround(size.width * zoom * ratio)),
             int(std::lround(size.height * zoom * ratio)), ratio };
}

std::optional<RenderScene> liveScene(const MockupDocument& document, const UUID& id)
{
    if (const auto scene = document.scene(id))
        return RenderScene::from(*scene, RenderScene::EditedText::leftOut);
    return std::nullopt;
}

// The longest the event loop went without a turn while spinning: how long a pointer event or
// an assistant's request could have waited.
double longestLoopGapMs = 0;

void spinFor(double milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    qint64 last = 0;
    while (timer.nsecsElapsed() < qint64(milliseconds * 1e6)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const qint64 now = timer.nsecsElapsed();
        longestLoopGapMs = std::max(longestLoopGapMs, double(now - last) / 1e6);
        last = now;
    }
}

void waitUntilIdle(const ViewportSession& session)
{
    while (session.isRendering() || session.hasWaitingRequest())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

double residentMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

// A device dragged across its scene with a pointer event every 8 ms, as the input view moves
// it; the coordinator asks for a picture after each change, as the live view does. Reports the
// time between new pictures, how far behind the newest placement a picture is, and the main
// thread's share of each render.
void BM_ViewportDeviceDrag(benchmark::State& state)
{
    const double ratio = double(state.range(0));
    constexpr double zoom = 0.25;
    constexpr int events = 60;
    constexpr double eventSpacingMs = 8;
    MockupDocument document(MockupDocument::SceneList { bench::exportScene("Scene 1", 0) });
    const std::shared_ptr<MockupScene> scene = document.scenes.get().front();
    const UUID sceneID = scene->id;
    DeviceLayer& device = *scene->layers()[0].deviceLayer();
    ViewportSession session([&] { return liveScene(document, sceneID); });
    ViewportCoordinator coordinator(document, sceneID, [&] { session.render(wholeScene(*scene, zoom, ratio)); });

    // The first picture (shadow pass, screenshot upload) is not part of the drag.
    session.render(wholeScene(*scene, zoom, ratio));
    waitUntilIdle(session);

    std::vector<double> intervals, mainThread, mainThreadCpu, lags, ages;
    longestLoopGapMs = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        int moved = 0;
        std::vector<double> movedAt;
        std::vector<DeviceTransform> placements;
        double lastPicture = -1;
        const int rendersBefore = session.renderCount();
        auto connection = QObject::connect(&session, &ViewportSession::pictureChanged, [&] {
            const double now = double(clock.nsecsElapsed()) / 1e6;
            if (lastPicture >= 0)
                intervals.push_back(now - lastPicture);
            lastPicture = now;
            mainThread.push_back(session.lastMainThreadCost().wallMs);
            mainThreadCpu.push_back(session.lastMainThreadCost().cpuMs);
            // How old the placement the picture shows is.
            const auto& drawn = std::get<RenderScene::Device>(session.pictureScene()->layers[0].content).transform;
            for (std::size_t index = placements.size(); index-- > 0;) {
                if (placements[index] == drawn) {
                    ages.push_back(now - movedAt[index]);
                    break;
                }
            }
        });
        clock.start();
        const DeviceTransform start = device.transform.get();
        for (; moved < events; ++moved) {
            DeviceTransform transform = start;
            device.transform.set(transform);
            moveDeviceLayer(device, 4.0 * moved, 2.0 * moved, 1290, 2796);
            placements.push_back(device.transform.get());
            movedAt.push_back(double(clock.nsecsElapsed()) / 1e6);
            spinFor(eventSpacingMs);
        }
        waitUntilIdle(session);
        const double end = double(clock.nsecsElapsed()) / 1e6;
        lags.push_back(end - movedAt.back());
        QObject::disconnect(connection);
        state.counters["renders"] = double(session.renderCount() - rendersBefore);
        device.transform.set(start);
        waitUntilIdle(session);
    }
    auto maxOf = [](const std::vector<double>& values) { return values.empty() ? 0 : *std::max_element(values.begin(), values.end()); };
    auto meanOf = [](const std::vector<double>& values) {
        double sum = 0;
        for (double value : values)
            sum += value;
        return values.empty() ? 0 : sum / double(values.size());
    };
    std::sort(intervals.begin(), intervals.end());
    state.counters["interval_ms_median"] = intervals.empty() ? 0 : intervals[intervals.size() / 2];
    state.counters["interval_ms_max"] = maxOf(intervals);
    state.counters["main_ms_mean"] = meanOf(mainThread);
    state.counters["main_ms_max"] = maxOf(mainThread);
    state.counters["main_cpu_ms_mean"] = meanOf(mainThreadCpu);
    state.counters["main_cpu_ms_max"] = maxOf(mainThreadCpu);
    state.counters["picture_age_ms_max"] = maxOf(ages);
    state.counters["last_picture_after_release_ms"] = maxOf(lags);
    state.counters["width_px"] = wholeScene(*scene, zoom, ratio).width;
    state.counters["loop_gap_ms_max"] = longestLoopGapMs;
}
BENCHMARK(BM_ViewportDeviceDrag)->Arg(1)->Arg(2)->ArgName("ratio")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A project of 50 scenes, all drawn fitted to the canvas, then zoomed in on each in turn so it
// fills the canvas (the others off screen): the resident memory at its peak and at the end.
// The scenes share one screenshot, so the figure is the viewport's, not the images'.
void BM_ViewportMemoryFiftyScenes(benchmark::State& state)
{
    const double ratio = double(state.range(0));
    constexpr int sceneCount = 50;
    MockupDocument::SceneList scenes;
    for (int index = 0; index < sceneCount; ++index) {
        scenes.push_back(bench::exportScene("Scene " + std::to_string(index + 1), 0));
        DeviceLayer& device = *scenes.back()->layers()[0].deviceLayer();
        device.screenImage.set(scenes.front()->layers()[0].deviceLayer()->screenImage.get());
    }
    MockupDocument document(scenes);
    std::vector<std::unique_ptr<ViewportSession>> sessions;
    for (const auto& scene : scenes) {
        const UUID id = scene->id;
        sessions.push_back(std::make_unique<ViewportSession>([&document, id] { return liveScene(document, id); }));
    }
    const double before = residentMiB();
    double peak = before;
    for (auto _ : state) {
        // Fitted: 50 scenes side by side across 1440 points.
        const double fitted = 1440.0 / (sceneCount * 1290 * 1.1);
        for (std::size_t index = 0; index < sessions.size(); ++index)
            sessions[index]->render(wholeScene(*scenes[index], fitted, ratio));
        for (const auto& session : sessions)
            waitUntilIdle(*session);
        // Zoomed in on each: 900 points tall.
        const double zoomed = 900.0 / 2796;
        for (std::size_t index = 0; index < sessions.size(); ++index) {
            if (index > 0)
                sessions[index - 1]->release(std::size_t(4) << 20);
            sessions[index]->render(wholeScene(*scenes[index], zoomed, ratio));
            waitUntilIdle(*sessions[index]);
            peak = std::max(peak, residentMiB());
        }
    }
    state.counters["resident_MiB_start"] = before;
    state.counters["resident_MiB_peak"] = peak;
    state.counters["resident_MiB_end"] = residentMiB();
}
BENCHMARK(BM_ViewportMemoryFiftyScenes)->Arg(1)->Arg(2)->ArgName("ratio")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
} // namespace tolvo
