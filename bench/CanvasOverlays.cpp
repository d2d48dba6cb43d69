#include "canvas/InlineTextEditor.h"
#include "canvas/TextFrameHandles.h"
#include "persistence/DocumentHistory.h"
#include "platform/document/UndoManager.h"
#include "support/BenchDocument.h"
#include "support/MemcpyFrame.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextEdit>
#include <benchmark/benchmark.h>

namespace tolvo {
namespace {

constexpr double zoom = 0.25;

// A project of 20 scenes (a device and four texts each, in ten modes) under an undo history, with
// the first scene's artboard shown and its top text selected: each event below costs what it
// costs in the app, the history's per-turn work included.
struct OverlayBench {
    OverlayBench()
    {
        document->selectLayer(scene().baseLayers.peek().back(), scene());
        const SceneSize size = scene().size.get();
        artboard.resize(int(double(size.width) * zoom), int(double(size.height) * zoom));
        artboard.show();
        QApplication::processEvents();
    }

    MockupScene& scene() const { return *document->scenes.peek()[0]; }
    UUID textID() const { return scene().baseLayers.peek().back().id(); }

    std::shared_ptr<MockupDocument> document { bench::buildDocument(20) };
    std::shared_ptr<UndoManager> undo = std::make_shared<UndoManager>();
    DocumentHistory history { document, undo };
    QWidget artboard;
};

bool needsWidgets(benchmark::State& state)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    state.SkipWithError("the overlays need a widgets application");
    return true;
}

// One pointer event of a handle drag: the box is resized in the model, the handles re-read it on
// the next turn and repaint.
void BM_TextHandleDragStep(benchmark::State& state)
{
    if (needsWidgets(state))
        return;
    OverlayBench bench;
    TextFrameHandles handles(*bench.document, bench.scene().id, bench.textID(), zoom, &bench.artboard);
    handles.show();
    const QPointF start = handles.handleCenter(4);
    QMouseEvent press(QEvent::MouseButtonPress, start, handles.mapToGlobal(start), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&handles, &press);
    int step = 0;
    for (auto _ : state) {
        const QPointF at = start + QPointF(double(step++ % 40 - 20), 0);
        QMouseEvent move(QEvent::MouseMove, at, handles.mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&handles, &move);
        QApplication::processEvents();
        handles.repaint();
    }
}
BENCHMARK(BM_TextHandleDragStep)->Unit(benchmark::kMicrosecond);

// One keystroke in the inline editor: the text goes to the layer, the editor re-reads the layer
// on the next turn and repaints.
void BM_InlineEditorKeystroke(benchmark::State& state)
{
    if (needsWidgets(state))
        return;
    OverlayBench bench;
    TextLayer& text = *bench.scene().findLayer(bench.textID())->textLayer();
    text.isEditing.set(true);
    InlineTextEditor editor(*bench.document, bench.scene().id, bench.textID(), zoom, &bench.artboard);
    editor.show();
    QApplication::processEvents();
    bool type = true;
    for (auto _ : state) {
        // Typing a letter and taking it back keeps the text the same length throughout.
        QKeyEvent key(QEvent::KeyPress, type ? Qt::Key_A : Qt::Key_Backspace, {}, type ? QStringLiteral("a") : QString());
        type = !type;
        QApplication::sendEvent(editor.field(), &key);
        QApplication::processEvents();
        editor.repaint();
    }
}
BENCHMARK(BM_InlineEditorKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tolvo
