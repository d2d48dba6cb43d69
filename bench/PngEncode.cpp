#include "export/PngWriter.h"
#include "export/SceneExporter.h"
#include "support/ExportBenchScene.h"
#include "support/MemcpyFrame.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>
#include <benchmark/benchmark.h>

namespace tolvo {
namespace {

// One rendered 1290 × 2796 store screenshot, as the encoders get it in an export.
const OffscreenImage& frame()
{
    static const OffscreenImage image = [] {
        std::optional<std::function<OffscreenImage()>> result;
        auto scene = bench::exportScene("Frame", 0);
        SceneExporter::renderPixels(*scene, ExportScale::x1).start([&](std::function<OffscreenImage()> value) { result = std::move(value); });
        while (!result)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return (*result)();
    }();
    return image;
}

void BM_PngWriter(benchmark::State& state)
{
    const OffscreenImage& image = frame();
    std::size_t size = 0;
    for (auto _ : state) {
        std::vector<std::uint8_t> png = PngWriter::encodeBGRX(image.bytes.data(), image.width, image.height);
        size = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["bytes"] = double(size);
}
BENCHMARK(BM_PngWriter)->Unit(benchmark::kMillisecond);

// Qt's own PNG writer on the same frame, with its default settings.
void BM_QtPngWriter(benchmark::State& state)
{
    const OffscreenImage& image = frame();
    // Blue, green, red, x in memory is Qt's RGB32 on a little-endian machine: no conversion.
    const QImage qimage(image.bytes.data(), image.width, image.height, qsizetype(image.bytesPerRow()), QImage::Format_RGB32);
    std::size_t size = 0;
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        if (!writer.write(qimage))
            state.SkipWithError("Qt could not write the PNG");
        size = std::size_t(bytes.size());
    }
    state.counters["bytes"] = double(size);
}
BENCHMARK(BM_QtPngWriter)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tolvo
