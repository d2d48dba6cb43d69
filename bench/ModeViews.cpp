#include "canvas/CanvasCamera.h"
#include "canvas/CanvasPreferences.h"
#include "canvas/CanvasView.h"
#include "canvas/ViewportSession.h"
#include "dataui/ModeInspectorView.h"
#include "dataui/ModeSwitching.h"
#include "dataui/ModeListView.h"
#include "dataui/ModeSwitcher.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/gpu/Device.h"
#include "support/BenchDocument.h"
#include "support/MemcpyFrame.h"
#include "ui/Popover.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

namespace tolvo {
namespace {

// A project window's mode views over the benchmarks' project of `sceneCount` scenes in 10 modes
// and 5 collections: the toolbar's switcher, the sidebar's mode list, the mode inspector and
// the canvas with its mode overlays, without viewport pictures.
struct ModeViewsBench {
    explicit ModeViewsBench(int sceneCount)
        : document(bench::buildDocument(sceneCount))
    {
        ViewportSession::setDeviceSource([] { return std::shared_ptr<gpu::Device>(); });
        window.resize(1400, 900);
        auto* column = new QVBoxLayout(&window);
        switcher = new ModeSwitcher(*document);
        column->addWidget(switcher, 0, Qt::AlignHCenter);
        auto* row = new QHBoxLayout;
        list = new ModeListView(*document);
        list->setFixedWidth(270);
        row->addWidget(list);
        canvas = new CanvasView(*document, camera, nullptr, &preferences);
        row->addWidget(canvas, 1);
        inspector = new ModeInspectorView(*document);
        inspector->setFixedWidth(300);
        row->addWidget(inspector);
        column->addLayout(row, 1);
        window.show();
        QApplication::processEvents();
        canvas->zoomToFit();
        QApplication::processEvents();
    }
    ~ModeViewsBench()
    {
        delete canvas;
        ViewportSession::setDeviceSource({});
    }

    std::shared_ptr<MockupDocument> document;
    QTemporaryDir folder;
    UserDefaults defaults { std::filesystem::path(folder.path().toStdString()) / "canvas.ini" };
    CanvasPreferences preferences { defaults };
    CanvasCamera camera;
    QWidget window;
    ModeSwitcher* switcher = nullptr;
    ModeListView* list = nullptr;
    CanvasView* canvas = nullptr;
    ModeInspectorView* inspector = nullptr;
};

// A pick in the switcher's list (which then closes), through the turn in which the switcher,
// the mode list, the mode inspector and the canvas overlays follow.
void BM_ModeSwitchFromSwitcher(benchmark::State& state)
{
    ModeViewsBench bench(int(state.range(0)));
    const auto modes = bench.document->modes->modes.peek();
    std::size_t switches = 0;
    for (auto _ : state) {
        // Every other pick goes back to the default mode.
        const std::size_t next = switches % 2 == 0 ? 1 + (switches / 2) % (modes.size() - 1) : 0;
        ++switches;
        switchToMode(*bench.document, modes[next].id);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ModeSwitchFromSwitcher)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

// One cell typed in another mode: the mode list (and every other view) follows on the next turn.
void BM_ModeListAfterCellEdit(benchmark::State& state)
{
    ModeViewsBench bench(int(state.range(0)));
    const auto modes = bench.document->modes->modes.peek();
    bench.document->modes->selectMode(modes[3].id);
    bench.document->applyActiveMode();
    QApplication::processEvents();
    DataCollection& collection = *bench.document->collections.peek()[2];
    const UUID field = collection.fields.peek()[0].id;
    const UUID row = collection.rows.peek()[7].id;
    int count = 0;
    for (auto _ : state) {
        collection.setValue(DataValue::text("Überschrift " + std::to_string(++count)), row, field);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ModeListAfterCellEdit)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

// Opening the switcher's popover: the list of every mode with its health, shown.
void BM_SwitcherPopoverOpen(benchmark::State& state)
{
    ModeViewsBench bench(int(state.range(0)));
    for (auto _ : state) {
        bench.switcher->toggle();
        QApplication::processEvents();
        state.PauseTiming();
        bench.switcher->popover()->close();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SwitcherPopoverOpen)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tolvo
