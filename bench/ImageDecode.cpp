#include "platform/image/ImageDecoder.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace tolvo;

namespace {

// Something like an app screenshot: a gradient, flat panels and text, so the PNG compresses as a
// real one does rather than as a flat colour.
QImage screenshotLike(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, QColor(30, 60, 140));
    gradient.setColorAt(1, QColor(220, 120, 60));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::white);
    for (int y = 40; y < height; y += 180) {
        painter.fillRect(40, y, width - 80, 140, QColor(255, 255, 255, 60));
        painter.drawText(QRect(60, y + 20, width - 120, 100), Qt::TextWordWrap,
            QStringLiteral("Row %1: plans, notes and a reminder to export every size").arg(y));
    }
    return image;
}

std::vector<std::uint8_t> encoded(const QImage& image, const char* format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return std::vector<std::uint8_t>(data.begin(), data.end());
}

void decode(benchmark::State& state, const std::vector<std::uint8_t>& bytes)
{
    for (auto _ : state) {
        auto image = decodeImageBytes(bytes);
        benchmark::DoNotOptimize(image);
        if (!image)
            state.SkipWithError("decoding failed");
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(bytes.size()));
}

// A 1290 × 2796 screenshot, the size most imports have: decoded at its size.
void BM_DecodeScreenshotPNG(benchmark::State& state)
{
    static const auto bytes = encoded(screenshotLike(1290, 2796), "PNG");
    decode(state, bytes);
}
BENCHMARK(BM_DecodeScreenshotPNG)->Unit(benchmark::kMillisecond);

// A 6000 × 4000 photo: decoded scaled down to 4096 × 2731.
void BM_DecodeLargePhotoJPEG(benchmark::State& state)
{
    static const auto bytes = encoded(screenshotLike(6000, 4000), "JPG");
    decode(state, bytes);
}
BENCHMARK(BM_DecodeLargePhotoJPEG)->Unit(benchmark::kMillisecond);

} // namespace
