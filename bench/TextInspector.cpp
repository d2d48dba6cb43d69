#include "inspector/FontFamilyPicker.h"
#include "inspector/InspectorView.h"
#include "inspector/TextFontSection.h"
#include "inspector/TextInputSection.h"
#include "model/TextLayer.h"
#include "persistence/DocumentHistory.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/document/UndoManager.h"
#include "support/BenchDocument.h"
#include "support/MemcpyFrame.h"
#include "ui/PanelPainting.h"
#include "ui/PanelTextArea.h"
#include "ui/Popover.h"
#include "ui/WindowTheme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QWindow>
#include <benchmark/benchmark.h>

namespace tolvo {
namespace {

constexpr int textBenchScenes = 200;

void settleTextInspector()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void typeKey(QWidget* target, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// A shown inspector over a 200-scene, 10-mode project whose first scene's headline follows the
// scene's row of a 200-row collection, with the undo history and link sync a window has.
struct LinkedTextInspector {
    QTemporaryDir folder;
    std::shared_ptr<MockupDocument> document;
    std::shared_ptr<UndoManager> undo = std::make_shared<UndoManager>();
    std::unique_ptr<DocumentHistory> history;
    std::unique_ptr<InspectorView> view;
    UUID layerID;

    explicit LinkedTextInspector(bool withHistory = true)
    {
        UserDefaults::useFileForStandard(std::filesystem::path(folder.path().toStdString()) / "defaults.ini");
        WindowTheme::install();
        setPanelAnimationsEnabled(false);
        document = bench::buildDocument(textBenchScenes);
        const auto& collection = document->collections.peek().front();
        const UUID fieldID = collection->fields.peek().front().id;
        const auto& scenes = document->scenes.peek();
        for (std::size_t s = 0; s < scenes.size(); ++s) {
            scenes[s]->rowLink.set(SceneRowLink { collection->id, collection->rows.peek()[s].id });
            for (const SceneLayer& layer : scenes[s]->allLayers())
                if (TextLayer* text = layer.textLayer())
                    text->link.set(DataLink { collection->id, fieldID, std::nullopt });
        }
        document->startLinkSync();
        if (withHistory)
            history = std::make_unique<DocumentHistory>(document, undo);
        MockupScene& scene = *scenes.front();
        layerID = scene.baseLayers.peek()[1].id();
        document->select(scene.id, layerID);
        view = std::make_unique<InspectorView>(document);
        view->resize(300, 1400);
        view->show();
        while (!view->windowHandle() || !view->windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        settleTextInspector();
    }

    template <class Section>
    Section* section(InspectorSectionKind kind) const { return view->sectionAs<Section>(kind); }
};

// A keystroke in the linked headline: the cell and layer written, links synced and the inspector
// refreshed with the fit check; with the argument 1 also the undo history's snapshot.
void BM_TextLinkedKeystroke(benchmark::State& state)
{
    LinkedTextInspector shown(state.range(0) != 0);
    auto* input = shown.section<TextInputSection>(InspectorSectionKind::textInput);
    if (!input) {
        state.SkipWithError("no input section");
        return;
    }
    QTextEdit* editor = input->field()->editor();
    editor->setFocus();
    int turn = 0;
    for (auto _ : state) {
        if (++turn % 2)
            typeKey(editor, Qt::Key_A, QStringLiteral("a"));
        else
            typeKey(editor, Qt::Key_Backspace, QString());
        settleTextInspector();
    }
}
BENCHMARK(BM_TextLinkedKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Opening the family popover until it has drawn.
void BM_FontFamilyPickerOpen(benchmark::State& state)
{
    LinkedTextInspector shown;
    auto* font = shown.section<TextFontSection>(InspectorSectionKind::textFont);
    if (!font) {
        state.SkipWithError("no font section");
        return;
    }
    for (auto _ : state) {
        font->openFamilyPicker();
        settleTextInspector();
        state.PauseTiming();
        font->familyPicker()->parentWidget()->close();
        settleTextInspector();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FontFamilyPickerOpen)->Unit(benchmark::kMillisecond);

// One keystroke in the family search, until the list has drawn again.
void BM_FontFamilySearchKeystroke(benchmark::State& state)
{
    LinkedTextInspector shown;
    auto* font = shown.section<TextFontSection>(InspectorSectionKind::textFont);
    if (!font) {
        state.SkipWithError("no font section");
        return;
    }
    font->openFamilyPicker();
    settleTextInspector();
    QLineEdit* search = font->familyPicker()->searchField();
    int turn = 0;
    for (auto _ : state) {
        if (++turn % 2)
            typeKey(search, Qt::Key_S, QStringLiteral("s"));
        else
            typeKey(search, Qt::Key_Backspace, QString());
        settleTextInspector();
    }
}
BENCHMARK(BM_FontFamilySearchKeystroke)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tolvo
