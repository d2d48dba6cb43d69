#include "inspector/BackgroundGradientPicker.h"
#include "inspector/BackgroundSection.h"
#include "inspector/InspectorView.h"
#include "inspector/RotationSphere.h"
#include "inspector/TransformSection.h"
#include "persistence/DocumentHistory.h"
#include "platform/document/UndoManager.h"
#include "support/BenchDocument.h"
#include "support/MemcpyFrame.h"
#include "ui/PanelPainting.h"
#include "ui/ValueSlider.h"
#include "ui/WindowTheme.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>
#include <benchmark/benchmark.h>

namespace tolvo {
namespace {

constexpr int benchSceneCount = 50;

void setUpInspectorTheme()
{
    static const bool installed = [] {
        WindowTheme::install();
        setPanelAnimationsEnabled(false);
        return true;
    }();
    (void)installed;
}

// Runs the refreshes a change posted and the repaints they asked for.
void settleInspector()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// A shown inspector over a 50-scene project with its undo history, as in a project window.
struct ShownInspector {
    std::shared_ptr<MockupDocument> document { bench::buildDocument(benchSceneCount) };
    std::shared_ptr<UndoManager> undo = std::make_shared<UndoManager>();
    std::unique_ptr<DocumentHistory> history;
    InspectorView view { document };

    explicit ShownInspector(bool withHistory = true)
    {
        if (withHistory)
            history = std::make_unique<DocumentHistory>(document, undo);
        setUpInspectorTheme();
        document->select(scene(0).id, std::nullopt);
        view.resize(300, 1200);
        view.show();
        while (!view.windowHandle() || !view.windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        settleInspector();
    }

    MockupScene& scene(int index) const { return *document->scenes.get()[std::size_t(index)]; }
};

// Selecting another scene builds its whole stack.
void BM_InspectorSelectScene(benchmark::State& state)
{
    ShownInspector shown;
    int index = 0;
    for (auto _ : state) {
        index = (index + 1) % benchSceneCount;
        shown.document->select(shown.scene(index).id, std::nullopt);
        settleInspector();
    }
}
BENCHMARK(BM_InspectorSelectScene)->Unit(benchmark::kMillisecond);

// Selecting a text layer of another scene builds the layer stack.
void BM_InspectorSelectTextLayer(benchmark::State& state)
{
    ShownInspector shown;
    int index = 0;
    for (auto _ : state) {
        index = (index + 1) % benchSceneCount;
        MockupScene& scene = shown.scene(index);
        shown.document->selectLayer(scene.baseLayers.get()[1], scene);
        settleInspector();
    }
}
BENCHMARK(BM_InspectorSelectTextLayer)->Unit(benchmark::kMillisecond);

// One property of the selected scene changes: only the section that reads it refreshes (the
// undo history's snapshot is left out here; the Angle step below includes it).
void BM_InspectorLightingChange(benchmark::State& state)
{
    ShownInspector shown(false);
    int turn = 0;
    for (auto _ : state) {
        shown.scene(0).lighting.set(++turn % 2 ? LightSetup::spotlight : LightSetup::softbox);
        settleInspector();
    }
}
BENCHMARK(BM_InspectorLightingChange)->Unit(benchmark::kMillisecond);

// One step of the Angle slider: the write, the undo history's snapshot and the refresh.
void BM_InspectorAngleStep(benchmark::State& state)
{
    ShownInspector shown;
    shown.scene(0).background.set(SceneBackground::gradient(BackgroundPresets::gradients()[2].gradient));
    settleInspector();
    auto* section = shown.view.sectionAs<BackgroundSection>(InspectorSectionKind::background);
    if (!section) {
        state.SkipWithError("no background section");
        return;
    }
    ValueSlider* angle = section->gradientPicker()->angleSlider();
    float value = 0;
    for (auto _ : state) {
        value = value >= 359 ? 0 : value + 1;
        angle->slider()->setValueByUser(value);
        settleInspector();
    }
}
BENCHMARK(BM_InspectorAngleStep)->Unit(benchmark::kMillisecond);

// Selecting the device of another scene builds the device stack: model, transform, display, frame.
void BM_InspectorSelectDeviceLayer(benchmark::State& state)
{
    ShownInspector shown;
    int index = 0;
    for (auto _ : state) {
        index = (index + 1) % benchSceneCount;
        MockupScene& scene = shown.scene(index);
        shown.document->selectLayer(scene.baseLayers.get()[0], scene);
        settleInspector();
    }
}
BENCHMARK(BM_InspectorSelectDeviceLayer)->Unit(benchmark::kMillisecond);

// One step of a turning drag on the rotation sphere: the pointer's move, the write, the undo
// history's snapshot, the section's refresh and the sphere's repaint.
void BM_InspectorSphereDragStep(benchmark::State& state)
{
    ShownInspector shown;
    MockupScene& scene = shown.scene(0);
    shown.document->selectLayer(scene.baseLayers.get()[0], scene);
    settleInspector();
    auto* section = shown.view.sectionAs<TransformSection>(InspectorSectionKind::deviceTransform);
    if (!section) {
        state.SkipWithError("no transform section");
        return;
    }
    RotationSphere* sphere = section->sphere();
    const QPointF start(sphere->width() / 2.0 - 20, sphere->height() / 2.0 + 10);
    const auto send = [sphere](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, sphere->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(sphere, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 40;
        send(QEvent::MouseMove, start + QPointF(step, step / 2), Qt::LeftButton);
        settleInspector();
    }
    send(QEvent::MouseButtonRelease, start, Qt::NoButton);
}
BENCHMARK(BM_InspectorSphereDragStep)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tolvo
