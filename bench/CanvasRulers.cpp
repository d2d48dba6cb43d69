// The rulers repaint on every frame of a pan, so a paint must stay well inside a frame.

#include "canvas/RulerPainter.h"
#include "canvas/RulerScenes.h"
#include "model/MockupDocument.h"
#include "support/MemcpyFrame.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace tolvo;

namespace {

// Twenty scenes in a row fitted into a 1440 × 900 view, the second selected with its device,
// the rulers counting from its corner; the picture is read from the project on each paint, as
// the widget's refresh does on each pan frame.
void BM_RulersPaint(benchmark::State& state)
{
    const double ratio = double(state.range(0));
    MockupDocument::SceneList scenes;
    for (int i = 0; i < 20; ++i)
        scenes.push_back(std::make_shared<MockupScene>("Scene", Point { i * 1480.0, 0 }));
    MockupDocument document(scenes);
    document.selectLayer(scenes[1]->layers().front(), *scenes[1]);

    QImage image(int(1440 * ratio), int(900 * ratio), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    RulerPainter painter;
    double pan = 0;
    for (auto _ : state) {
        RulerPicture picture;
        picture.viewport = RulerViewport { { 40 - pan, 60 }, 0.045, { 1440, 900 } };
        picture.origin = rulerOrigin(document);
        picture.selection = selectionCanvasBounds(document);
        picture.preview = rulerGuidePreview(document, picture.viewport, std::nullopt);
        QPainter p(&image);
        painter.paint(p, picture);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
        pan = pan > 200 ? 0 : pan + 3;
    }
}
BENCHMARK(BM_RulersPaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
