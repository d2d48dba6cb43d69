#include "export/BatchExporter.h"
#include "export/ExportSession.h"
#include "export/ui/ExportFileList.h"
#include "export/ui/ExportProgressSheet.h"
#include "support/ExportBenchScene.h"
#include "support/MemcpyFrame.h"
#include "support/RunTask.h"
#include "ui/PanelPainting.h"
#include "ui/WindowTheme.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace tolvo {
namespace {

using bench::runTask;
using Phase = SceneExporter::Phase;
using Clock = std::chrono::steady_clock;

void setUpTheme()
{
    static const bool installed = [] {
        WindowTheme::install();
        // The list's own spinner would paint on its timer between the measured changes.
        setPanelAnimationsEnabled(false);
        return true;
    }();
    (void)installed;
}

// Runs what a change posted: the sheet's one refresh, then the repaint it asked for.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void showAndWait(QWidget& widget)
{
    widget.show();
    while (!widget.windowHandle() || !widget.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    settle();
}

std::shared_ptr<ExportSession> plannedSession(int count)
{
    std::vector<ExportSession::Item> items;
    for (int i = 0; i < count; ++i) {
        const std::string mode = i < count / 2 ? "English" : "German";
        items.push_back({ i, "Scene " + std::to_string(i % (count / 2) + 1), mode + "/Scene " + std::to_string(i + 1) + ".png", mode, std::nullopt });
    }
    return std::make_shared<ExportSession>("/tmp/Shots", std::move(items));
}

// A 2,000-file sheet on screen: one file moves on a phase (rendering, encoding, writing, done),
// from the session's change to the repainted list. Rows painted per change are counted.
void BM_ProgressSheetPhaseChange(benchmark::State& state)
{
    setUpTheme();
    const bool newCurrent = state.range(0) != 0;
    auto session = plannedSession(2000);
    ExportProgressSheet sheet(session, [] {});
    showAndWait(sheet);
    session->apply({ 1000, Phase::rendering });
    settle();
    const Phase cycle[] = { Phase::encoding, Phase::writing, Phase::rendering };
    int index = 1000, step = 0;
    const int paintedBefore = sheet.fileList()->paintedRowCount();
    for (auto _ : state) {
        const auto start = Clock::now();
        if (newCurrent)
            session->apply({ ++index % 2000, Phase::rendering });
        else
            session->apply({ index, cycle[step++ % 3] });
        settle();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["rows_painted_per_change"] = double(sheet.fileList()->paintedRowCount() - paintedBefore) / double(state.iterations());
}
BENCHMARK(BM_ProgressSheetPhaseChange)->Arg(0)->ArgName("new_current")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProgressSheetPhaseChange)->Arg(1)->ArgName("new_current")->UseManualTime()->Unit(benchmark::kMicrosecond);

// The main thread's processor time so far, which the sheet's refreshes and paints add to.
double mainThreadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// One export of 20 store screenshots through a session, run twice per iteration: once with no
// sheet and once with the progress sheet open over it; the counters give both and the sheet's
// share. Alternating the two keeps a busy machine's drift out of the comparison; on a shared
// machine the wall times still wander, so the sheet's share is also given as the main thread's
// extra processor time over the export's wall time.
void BM_ExportWithProgressSheet(benchmark::State& state)
{
    setUpTheme();
    constexpr int sceneCount = 20;
    BatchExporter::SceneList scenes;
    for (int i = 0; i < sceneCount; ++i)
        scenes.push_back(bench::exportScene("Screen " + std::to_string(i + 1), i));
    struct Run {
        double wall = 0;
        double mainThread = 0;
    };
    auto exportOnce = [&](bool withSheet) {
        QTemporaryDir folder;
        std::vector<ExportSession::Item> items;
        for (int i = 0; i < sceneCount; ++i)
            items.push_back({ i, scenes[std::size_t(i)]->name.peek(), "Screen " + std::to_string(i + 1) + ".png", std::nullopt, std::nullopt });
        auto session = std::make_shared<ExportSession>(folder.path().toStdString(), std::move(items));
        std::unique_ptr<ExportProgressSheet> sheet;
        if (withSheet) {
            sheet = std::make_unique<ExportProgressSheet>(session, [] {});
            showAndWait(*sheet);
        }
        const std::filesystem::path path = folder.path().toStdString();
        ExportSession::Operation operation = [&scenes, path](BatchExporter::ProgressCallback progress, CancellationToken cancellation) {
            return BatchExporter::write(scenes, path, ExportScale::x1, std::move(cancellation), std::move(progress));
        };
        const auto start = Clock::now();
        const double cpuStart = mainThreadSeconds();
        runTask(session->run(operation));
        settle();
        const Run run { std::chrono::duration<double>(Clock::now() - start).count(), mainThreadSeconds() - cpuStart };
        if (const auto& outcome = session->outcome.peek(); outcome != ExportSession::Outcome::finished())
            state.SkipWithError(("the export did not finish: " + (outcome ? outcome->message : std::string("no outcome"))).c_str());
        return run;
    };
    exportOnce(false); // shaders, meshes and fonts load once per process
    Run without, with;
    for (auto _ : state) {
        const Run plain = exportOnce(false);
        const Run shown = exportOnce(true);
        without.wall += plain.wall;
        without.mainThread += plain.mainThread;
        with.wall += shown.wall;
        with.mainThread += shown.mainThread;
        state.SetIterationTime(shown.wall);
    }
    const double n = double(state.iterations());
    state.counters["ms_without_sheet"] = without.wall * 1000 / n;
    state.counters["ms_with_sheet"] = with.wall * 1000 / n;
    state.counters["sheet_share_pct"] = (with.wall - without.wall) / without.wall * 100;
    state.counters["main_cpu_ms_without"] = without.mainThread * 1000 / n;
    state.counters["main_cpu_ms_with"] = with.mainThread * 1000 / n;
    state.counters["sheet_cpu_share_pct"] = (with.mainThread - without.mainThread) / without.wall * 100;
}
BENCHMARK(BM_ExportWithProgressSheet)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
} // namespace tolvo
