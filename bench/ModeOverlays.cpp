#include "canvas/CanvasCamera.h"
#include "canvas/CanvasPreferences.h"
#include "canvas/CanvasView.h"
#include "canvas/ViewportSession.h"
#include "dataui/DataLinkChip.h"
#include "dataui/ModeSwitching.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/gpu/Device.h"
#include "support/BenchDocument.h"
#include "support/MemcpyFrame.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace tolvo {
namespace {

bool needsWidgets(benchmark::State& state)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    state.SkipWithError("the overlays need a widgets application");
    return true;
}

// The benchmarks' project of 50 scenes in 10 modes (every text customized in every other mode)
// on a project-window-sized canvas that shows every scene, without viewport pictures.
struct ModesCanvasBench {
    ModesCanvasBench()
    {
        ViewportSession::setDeviceSource([] { return std::shared_ptr<gpu::Device>(); });
        view.resize(1400, 900);
        view.show();
        QApplication::processEvents();
        view.zoomToFit();
        QApplication::processEvents();
    }
    ~ModesCanvasBench() { ViewportSession::setDeviceSource({}); }

    std::shared_ptr<MockupDocument> document { bench::buildDocument(50) };
    QTemporaryDir folder;
    UserDefaults defaults { std::filesystem::path(folder.path().toStdString()) / "canvas.ini" };
    CanvasPreferences preferences { defaults };
    CanvasCamera camera;
    CanvasView view { *document, camera, nullptr, &preferences };
};

// A mode switch as the picker makes it, through the turn in which the banner, the fifty badges
// and the outlines of the 200 customized texts follow (the viewport renders nothing here).
void BM_ModeSwitchWithOverlays(benchmark::State& state)
{
    if (needsWidgets(state))
        return;
    ModesCanvasBench bench;
    const auto modes = bench.document->modes->modes.peek();
    std::size_t switches = 0;
    for (auto _ : state) {
        // Every other switch goes back to the default mode, where the overlays leave.
        const std::size_t next = switches % 2 == 0 ? 1 + (switches / 2) % (modes.size() - 1) : 0;
        ++switches;
        switchToMode(*bench.document, modes[next].id);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ModeSwitchWithOverlays)->Unit(benchmark::kMillisecond);

// One cell edit under a layer's link chip in another mode: the cell is written and the chip's
// badge is worked out again on the next turn.
void BM_LinkBadgeAfterCellEdit(benchmark::State& state)
{
    if (needsWidgets(state))
        return;
    std::shared_ptr<MockupDocument> document = bench::buildDocument(50);
    switchToMode(*document, document->modes->modes.peek()[3].id);
    MockupScene& scene = *document->scenes.peek()[0];
    const DataCollection& collection = *document->collections.peek()[2];
    const UUID field = collection.fields.peek()[0].id;
    const UUID row = collection.rows.peek()[7].id;
    DataLinkChip chip(*document, scene.id, DataLink { collection.id, field, row }, [] {}, [] {});
    chip.resize(280, 120);
    chip.show();
    QApplication::processEvents();
    int count = 0;
    for (auto _ : state) {
        document->collections.peek()[2]->setValue(DataValue::text("Headline " + std::to_string(++count)), row, field);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_LinkBadgeAfterCellEdit)->Unit(benchmark::kMicrosecond);

// The badge's texts alone, as the chip works them out.
void BM_LinkBadgeContent(benchmark::State& state)
{
    std::shared_ptr<MockupDocument> document = bench::buildDocument(50);
    switchToMode(*document, document->modes->modes.peek()[3].id);
    const MockupScene& scene = *document->scenes.peek()[0];
    const DataCollection& collection = *document->collections.peek()[2];
    const DataLink link { collection.id, collection.fields.peek()[0].id, collection.rows.peek()[7].id };
    for (auto _ : state)
        benchmark::DoNotOptimize(dataLinkBadgeContent(*document, scene, link));
}
BENCHMARK(BM_LinkBadgeContent)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tolvo
