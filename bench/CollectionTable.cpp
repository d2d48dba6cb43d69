#include "dataui/CollectionEditorView.h"
#include "dataui/CollectionListView.h"
#include "dataui/CollectionRowsView.h"
#include "dataui/CollectionTable.h"
#include "dataui/DataImageThumbnails.h"
#include "dataui/DataInspectorView.h"
#include "dataui/ModeSwitching.h"
#include "model/MockupDocument.h"
#include "support/MemcpyFrame.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <benchmark/benchmark.h>

namespace tolvo {
namespace {

// A project of one collection of 1,000 rows and six fields (two texts, two long texts, two images
// with a distinct small picture in every cell) in 10 modes, every localized cell filled in every
// mode; the collection editor, the collection list and the data inspector shown as in the data mode.
struct CollectionTableBench {
    CollectionTableBench()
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

        window.resize(1600, 900);
        auto* row = new QHBoxLayout(&window);
        auto* list = new CollectionListView(*document);
        list->setFixedWidth(270);
        row->addWidget(list);
        editor = new CollectionEditorView(*document, [] {});
        row->addWidget(editor, 1);
        auto* inspector = new DataInspectorView(*document);
        inspector->setFixedWidth(300);
        row->addWidget(inspector);
        window.show();
        QApplication::processEvents();
    }

    void show()
    {
        document->selectedCollectionID.set(collection->id);
        QApplication::processEvents();
        window.repaint();
    }

    std::shared_ptr<MockupDocument> document = std::make_shared<MockupDocument>();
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
        QApplication::processEvents();
        DataImageThumbnails::clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CollectionTableShow)->Unit(benchmark::kMillisecond);

// One keystroke in a title cell of row 500, until the table, the list and the inspector have
// followed on the next turn.
void BM_CollectionTableKeystroke(benchmark::State& state)
{
    CollectionTableBench bench;
    bench.show();
    CollectionRowsView& view = *bench.editor->table()->rows();
    const QModelIndex cell = view.model()->index(500, 1);
    view.scrollTo(cell);
    view.setCurrentIndex(cell);
    view.edit(cell);
    QApplication::processEvents();
    auto* field = qobject_cast<QLineEdit*>(view.indexWidget(cell));
    if (!field) {
        state.SkipWithError("no cell editor");
        return;
    }
    int count = 0;
    for (auto _ : state) {
        const Qt::Key key = ++count % 2 ? Qt::Key_A : Qt::Key_Backspace;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_A ? QStringLiteral("a") : QString());
        QApplication::sendEvent(field, &press);
        QApplication::processEvents();
        view.viewport()->repaint();
    }
}
BENCHMARK(BM_CollectionTableKeystroke)->Unit(benchmark::kMillisecond);

// Switching the active mode with the table shown, until everything has followed and the table is drawn.
void BM_CollectionTableModeSwitch(benchmark::State& state)
{
    CollectionTableBench bench;
    bench.show();
    std::size_t next = 0;
    for (auto _ : state) {
        next = (next + 1) % bench.modes.size();
        switchToMode(*bench.document, bench.modes[next]);
        QApplication::processEvents();
        bench.editor->table()->rows()->viewport()->repaint();
    }
}
BENCHMARK(BM_CollectionTableModeSwitch)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tolvo
