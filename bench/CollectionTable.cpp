#include "dataui/CollectionEditorView.h"
#include "dataui/CollectionListView.h"
#include "dataui/CollectionRowsView.h"
#include "dataui/CollectionTable.h"
#include "dataui/DataImageThumbnails.h"
#include "dataui/DataInspectorView.h"
#include "dataui/ModeSwitching.h"
#include "model/MockupDocument.h"
#include "persistence/DocumentHistory.h"
#include "persistence/DocumentSnapshot.h"
#include "persistence/TolvoFile.h"
#include "persistence/TolvoPackage.h"
#include "platform/document/UndoManager.h"
#include "support/MemcpyFrame.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QWindow>
#include <benchmark/benchmark.h>

namespace tolvo {
namespace {

// Which views of the data mode a run shows, and what else follows each edit, so that the
// keystroke's cost can be told apart per view and per follower.
enum BenchViews : int {
    benchTable = 1,
    benchList = 2,
    benchInspector = 4,
    benchAllViews = benchTable | benchList | benchInspector,
};
enum class BenchFollowers : int {
    none = 0,
    // The linked layers follow the cells.
    linkSync = 1,
    // The linked layers, and the undo history snapshots the document after every turn.
    linkSyncAndUndo = 2,
    // All of those, and the project file keeps the package for saving after every turn, as in a
    // project window.
    linkSyncUndoAndFile = 3,
};

// Runs the refreshes a change posted and the repaints they asked for.
void settleCollectionBench()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Counts the paint events a widget receives, to prove that a measured turn drew something.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// A project of one collection of 1,000 rows and six fields (two texts, two long texts, two images
// with a distinct small picture in every cell) in 10 modes, every localized cell filled in every
// mode; the collection editor, the collection list and the data inspector shown as in the data mode.
struct CollectionTableBench {
    explicit CollectionTableBench(int views = benchAllViews, BenchFollowers followers = BenchFollowers::none)
        : file(followers == BenchFollowers::linkSyncUndoAndFile ? std::make_shared<TolvoFile>() : nullptr)
        , document(file ? file->document() : std::make_shared<MockupDocument>())
    {
        std::vector<UUID> modes { document->modes->baseMode().id };
        for (int i = 1; i < 10; ++i)
            modes.push_back(document->addMode("Mode " + std::to_string(i), std::nullopt, UUID()).id);
        collection = document->addCollection("Screens", { DataField { UUID(), "title", DataFieldType::text, true },
                                                           DataField { UUID(), "subtitle", DataFieldType::longText, true },
                                                           DataField { UUID(), "badge", DataFieldType::text, false },
                                                           DataField { UUID(), "notes", DataFieldType::longText, true },
                                                           DataField { UUID(), "screenshot", DataFieldType::image, true },
                                                           DataField { UUID(), "icon", DataFieldType::image, false } });
        const std::vector<DataField> fields = collection->fields.peek();
        std::vector<DataRow> rows;
        rows.reserve(1000);
        for (int r = 0; r < 1000; ++r) {
            DataRow row { UUID(), {} };
            for (std::size_t m = 0; m < modes.size(); ++m) {
                const std::string suffix = " " + std::to_string(r) + "/" + std::to_string(m);
                row.values[fields[0].id][modes[m]] = DataValue::text("Title" + suffix);
                row.values[fields[1].id][modes[m]] = DataValue::text("A subtitle that runs a little longer" + suffix);
                row.values[fields[3].id][modes[m]] = DataValue::text("Notes" + suffix);
            }
            row.values[fields[2].id][modes[0]] = DataValue::text("New");
            for (std::size_t f : { std::size_t(4), std::size_t(5) }) {
                ImageAsset image;
                image.id = UUID();
                auto bitmap = std::make_shared<RGBAImage>();
                bitmap->width = 48;
                bitmap->height = 104;
                bitmap->bytes.assign(std::size_t(48 * 104 * 4), std::uint8_t(40 + (r * 7 + int(f)) % 200));
                image.image = bitmap;
                image.name = "shot-" + std::to_string(r) + "-" + std::to_string(f) + ".png";
                image.fileExtension = "png";
                document->addAsset(image);
                row.values[fields[f].id][modes[0]] = DataValue::image(image.id);
            }
            rows.push_back(std::move(row));
        }
        collection->rows.set(std::move(rows));
        document->selectedCollectionID.set(std::nullopt);
        this->modes = modes;

        if (followers != BenchFollowers::none) {
            // Scene n shows row n's title in a text layer linked to the title field.
            for (int s = 0; s < 20; ++s) {
                std::shared_ptr<MockupScene> scene = document->addScene();
                scene->rowLink.set(SceneRowLink { collection->id, collection->rows.peek()[std::size_t(s) * 50].id });
                MockupScene::LayerList layers = scene->baseLayers.peek();
                layers.push_back(SceneLayer(scene->makeTextLayer()));
                scene->setLayers(layers);
                for (const SceneLayer& layer : scene->allLayers()) {
                    if (TextLayer* text = layer.textLayer())
                        text->link.set(DataLink { collection->id, fields[0].id, std::nullopt });
                }
            }
            document->applyLinks();
            document->startLinkSync();
        }
        if (followers == BenchFollowers::linkSyncAndUndo || followers == BenchFollowers::linkSyncUndoAndFile)
            history = std::make_unique<DocumentHistory>(document, undo);

        window.resize(1600, 900);
        auto* row = new QHBoxLayout(&window);
        if (views & benchList) {
            auto* list = new CollectionListView(*document);
            list->setFixedWidth(270);
            row->addWidget(list);
        }
        if (views & benchTable) {
            editor = new CollectionEditorView(*document, [] {});
            row->addWidget(editor, 1);
        } else {
            row->addStretch(1);
        }
        if (views & benchInspector) {
            auto* inspector = new DataInspectorView(*document);
            inspector->setFixedWidth(300);
            row->addWidget(inspector);
        }
        window.show();
        while (!window.windowHandle() || !window.windowHandle()->isExposed())
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        settleCollectionBench();
    }

    CollectionRowsView* rows() const { return editor && editor->table() ? editor->table()->rows() : nullptr; }

    void show()
    {
        document->selectedCollectionID.set(collection->id);
        settleCollectionBench();
    }

    // Lets the rows that a mode switch left out of view take their heights.
    void sizeRowsOutOfView()
    {
        while (rows() && rows()->pendingRowHeights() > 0)
            QApplication::processEvents();
    }

    // The project file, for the followers that include it; it made the document.
    std::shared_ptr<TolvoFile> file;
    std::shared_ptr<MockupDocument> document;
    std::shared_ptr<UndoManager> undo = std::make_shared<UndoManager>();
    std::unique_ptr<DocumentHistory> history;
    std::shared_ptr<DataCollection> collection;
    std::vector<UUID> modes;
    QWidget window;
    CollectionEditorView* editor = nullptr;
};

// Selecting the collection until the table is built, laid out and drawn (thumbnails made afresh).
void BM_CollectionTableShow(benchmark::State& state)
{
    CollectionTableBench bench;
    for (auto _ : state) {
        bench.show();
        state.PauseTiming();
        bench.document->selectedCollectionID.set(std::nullopt);
        settleCollectionBench();
        DataImageThumbnails::clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CollectionTableShow)->Unit(benchmark::kMillisecond);

// One keystroke in the title cell of row 500 (the selected row), until the views shown and the
// followers have run and everything is drawn again. Arguments: the views shown (with the table
// the key goes to its open cell editor, else the same write goes to the collection directly),
// then the followers.
void BM_CollectionTableKeystroke(benchmark::State& state)
{
    const int views = int(state.range(0));
    CollectionTableBench bench(views, BenchFollowers(state.range(1)));
    const UUID rowID = bench.collection->rows.peek()[500].id;
    const UUID fieldID = bench.collection->fields.peek()[0].id;
    bench.document->selectedRowIDs.set({ rowID });
    bench.show();
    QLineEdit* field = nullptr;
    std::unique_ptr<PaintCounter> painted;
    if (CollectionRowsView* view = bench.rows()) {
        const QModelIndex cell = view->model()->index(500, 1);
        view->scrollTo(cell);
        view->setCurrentIndex(cell);
        view->edit(cell);
        settleCollectionBench();
        field = qobject_cast<QLineEdit*>(view->indexWidget(cell));
        if (!field) {
            state.SkipWithError("no cell editor");
            return;
        }
        painted = std::make_unique<PaintCounter>(view->viewport());
    }
    std::string text = bench.collection->value(rowID, fieldID).asText() ? *bench.collection->value(rowID, fieldID).asText() : std::string();
    int count = 0;
    for (auto _ : state) {
        const bool typing = ++count % 2;
        if (field) {
            const Qt::Key key = typing ? Qt::Key_A : Qt::Key_Backspace;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typing ? QStringLiteral("a") : QString());
            QApplication::sendEvent(field, &press);
        } else {
            if (typing)
                text += 'a';
            else
                text.pop_back();
            bench.collection->setValue(DataValue::text(text), rowID, fieldID);
        }
        settleCollectionBench();
    }
    if (painted && painted->count < count) {
        state.SkipWithError("the table did not draw every keystroke");
        return;
    }
}
BENCHMARK(BM_CollectionTableKeystroke)
    ->ArgNames({ "views", "followers" })
    ->Args({ benchAllViews, 0 })
    ->Args({ benchTable, 0 })
    ->Args({ benchList, 0 })
    ->Args({ benchInspector, 0 })
    ->Args({ benchAllViews, 1 })
    ->Args({ benchAllViews, 2 })
    ->Args({ benchAllViews, 3 })
    ->Unit(benchmark::kMillisecond);

// The undo history's snapshot of this project on its own: the history takes one on every turn
// that follows an edit.
void BM_CollectionTableSnapshot(benchmark::State& state)
{
    CollectionTableBench bench(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(makeRecord(*bench.document));
}
BENCHMARK(BM_CollectionTableSnapshot)->Unit(benchmark::kMillisecond);

// The project file's package of this project (the snapshot and its images; the JSON is written
// when a save asks), which an open project's file makes again on every turn that follows an edit.
void BM_CollectionTableFileSnapshot(benchmark::State& state)
{
    CollectionTableBench bench(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(TolvoPackage::fromDocument(*bench.document));
}
BENCHMARK(BM_CollectionTableFileSnapshot)->Unit(benchmark::kMillisecond);

// What a save asks of the project file after an edit: its newest package with the JSON written
// (written on the saving thread when the save asks, or ready when every turn wrote it).
void BM_CollectionTableSaveSnapshot(benchmark::State& state)
{
    CollectionTableBench bench(0, BenchFollowers::linkSyncUndoAndFile);
    const UUID rowID = bench.collection->rows.peek()[500].id;
    const UUID fieldID = bench.collection->fields.peek()[0].id;
    int count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.collection->setValue(DataValue::text("Edit " + std::to_string(++count)), rowID, fieldID);
        settleCollectionBench();
        state.ResumeTiming();
        benchmark::DoNotOptimize(bench.file->snapshot());
    }
}
BENCHMARK(BM_CollectionTableSaveSnapshot)->Unit(benchmark::kMillisecond)->Iterations(10);

// Switching the active mode with the table shown, until everything has followed and the table
// is drawn (the refreshes and the repaints are posted events); the rows out of view take their
// heights on the turns after it, a batch per turn (not timed here, see below).
void BM_CollectionTableModeSwitch(benchmark::State& state)
{
    CollectionTableBench bench;
    bench.show();
    PaintCounter painted(bench.rows()->viewport());
    std::size_t next = 0;
    for (auto _ : state) {
        next = (next + 1) % bench.modes.size();
        switchToMode(*bench.document, bench.modes[next]);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents();
        state.PauseTiming();
        bench.sizeRowsOutOfView();
        state.ResumeTiming();
    }
    if (painted.count < int(state.iterations()))
        state.SkipWithError("the table did not draw every switch");
}
BENCHMARK(BM_CollectionTableModeSwitch)->Unit(benchmark::kMillisecond);

// The same switch until every row out of view has its height too: the whole main-thread work,
// spread over turns of the event loop (divide by the batches, `rows / 100`, for one turn's).
void BM_CollectionTableModeSwitchAllRows(benchmark::State& state)
{
    CollectionTableBench bench;
    bench.show();
    std::size_t next = 0;
    for (auto _ : state) {
        next = (next + 1) % bench.modes.size();
        switchToMode(*bench.document, bench.modes[next]);
        settleCollectionBench();
        bench.sizeRowsOutOfView();
    }
}
BENCHMARK(BM_CollectionTableModeSwitchAllRows)->Unit(benchmark::kMillisecond);

// Scrolling down by one screen of rows with every thumbnail made already, until the rows that
// came into view are drawn.
void BM_CollectionTableScrollScreen(benchmark::State& state)
{
    CollectionTableBench bench;
    bench.show();
    CollectionRowsView& view = *bench.rows();
    QScrollBar& bar = *view.verticalScrollBar();
    for (int value = 0; value <= bar.maximum(); value += view.viewport()->height()) {
        bar.setValue(value);
        settleCollectionBench();
    }
    bar.setValue(0);
    settleCollectionBench();
    PaintCounter painted(view.viewport());
    const std::size_t thumbnails = DataImageThumbnails::cachedCount();
    for (auto _ : state) {
        const int value = bar.value() + view.viewport()->height();
        bar.setValue(value > bar.maximum() ? 0 : value);
        settleCollectionBench();
    }
    if (painted.count < int(state.iterations()))
        state.SkipWithError("the table did not draw every screen");
    else if (DataImageThumbnails::cachedCount() != thumbnails)
        state.SkipWithError("thumbnails were made while scrolling");
}
BENCHMARK(BM_CollectionTableScrollScreen)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tolvo
