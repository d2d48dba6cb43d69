#include "export/DeflateBlocks.h"
#include "export/PngWriter.h"
#include "export/SceneExporter.h"
#include "export/ZlibBand.h"
#include "support/ExportBenchScene.h"
#include "support/MemcpyFrame.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <ctime>
#include <span>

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

// Argument 0: the bands the writer picks (eight per worker for this frame); 1: one band on the
// calling thread, as the writer encoded before it used the pool; 8: one band per worker of an
// 8-core machine, so each waits for the slowest.
void BM_PngWriter(benchmark::State& state)
{
    const OffscreenImage& image = frame();
    std::size_t size = 0;
    const std::clock_t cpuStart = std::clock();
    for (auto _ : state) {
        std::vector<std::uint8_t> png = PngWriter::encodeBGRX(image.bytes.data(), image.width, image.height, std::size_t(state.range(0)));
        size = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    // CPU time of all threads together: the work the bands cost, whatever else the machine runs.
    state.counters["all_threads_cpu_ms"] = 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC / double(state.iterations());
    state.counters["bytes"] = double(size);
    state.counters["ratio_pct"] = 100.0 * double(size) / double(image.bytes.size() / 4 * 3);
}
BENCHMARK(BM_PngWriter)->Arg(0)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// What joining bands costs on top of deflating them: finding where the last block of each starts.
// Argument 1: the whole frame's deflate stream in one band (the PNG's IDAT data without the zlib
// header and checksum); 64: the frame's filtered rows deflated in 64 bands as the writer cuts
// them on an 8-core machine, each band found on its own, so a block's tables are built as often
// as the writer builds them.
void BM_DeflateBlocksFind(benchmark::State& state)
{
    const OffscreenImage& image = frame();
    const std::vector<std::uint8_t> png = PngWriter::encodeBGRX(image.bytes.data(), image.width, image.height, 1);
    const std::size_t idat = 8 + 25;
    const std::size_t length = std::size_t(png[idat]) << 24 | std::size_t(png[idat + 1]) << 16 | std::size_t(png[idat + 2]) << 8 | png[idat + 3];
    std::vector<std::vector<std::uint8_t>> bands;
    const std::size_t count = std::size_t(state.range(0));
    if (count == 1) {
        const std::uint8_t* stream = png.data() + idat + 8 + 2;
        bands.emplace_back(stream, stream + length - 6);
    } else {
        const std::size_t rowBytes = std::size_t(image.width) * 3 + 1;
        std::vector<std::uint8_t> rows(rowBytes * std::size_t(image.height));
        uLongf rowsLength = uLongf(rows.size());
        if (uncompress(rows.data(), &rowsLength, png.data() + idat + 8, uLong(length)) != Z_OK || rowsLength != rows.size())
            return state.SkipWithError("the frame's stream did not inflate");
        const std::size_t rowsPerBand = (std::size_t(image.height) + count - 1) / count;
        for (std::size_t first = 0; first < std::size_t(image.height); first += rowsPerBand) {
            const std::size_t end = std::min(first + rowsPerBand, std::size_t(image.height));
            const std::span<const std::uint8_t> input(rows.data() + first * rowBytes, (end - first) * rowBytes);
            std::vector<std::uint8_t> band(ZlibBand::bound(input.size(), PngWriter::compressionLevel));
            const auto deflated = ZlibBand::deflate(input, band.data(), true, PngWriter::compressionLevel);
            if (!deflated)
                return state.SkipWithError("a band did not deflate");
            band.resize(deflated->length);
            bands.push_back(std::move(band));
        }
    }
    for (auto _ : state) {
        for (const std::vector<std::uint8_t>& band : bands) {
            const auto blocks = DeflateBlocks::find(band.data(), band.size());
            if (!blocks)
                state.SkipWithError("a band's stream did not read");
            benchmark::DoNotOptimize(blocks);
        }
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(image.bytes.size() / 4 * 3));
}
BENCHMARK(BM_DeflateBlocksFind)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond);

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
