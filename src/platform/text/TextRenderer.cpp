#include "platform/text/TextRenderer.h"

#include "platform/text/Graphemes.h"
#include "platform/text/TextLayoutEngine.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <bit>

namespace tolvo {

namespace {

const QChar ellipsis(0x2026);

bool isLineEnd(QChar c) { return c == QChar::LineSeparator; }

// The formats of text[start, start + length) moved to start at 0, with one more character (the
// ellipsis) in the format of the last character kept.
QList<QTextLayout::FormatRange> formatsForEllipsizedLine(const QList<QTextLayout::FormatRange>& formats, int start, int length)
{
    QList<QTextLayout::FormatRange> result;
    const int styleOf = length > 0 ? start + length - 1 : start;
    for (const auto& range : formats) {
        const int from = std::max(range.start, start);
        const bool carriesEllipsis = range.start <= styleOf && styleOf < range.start + range.length;
        const int to = carriesEllipsis ? start + length + 1 : std::min(range.start + range.length, start + length);
        if (to > from)
            result.push_back({ from - start, to - from, range.format });
    }
    return result;
}

// A one-line layout of `prefix` + "…", laid out at `width` but never wrapped.
struct EllipsizedLine {
    std::unique_ptr<QTextLayout> layout;
    double naturalWidth = 0;
};

EllipsizedLine layoutEllipsized(TextLayoutEngine& engine, int start, int length, double width)
{
    EllipsizedLine line;
    line.layout = std::make_unique<QTextLayout>(engine.text().mid(start, length) + ellipsis);
    line.layout->setFont(engine.baseFont());
    line.layout->setTextOption(engine.option(false, engine.direction(start)));
    line.layout->setFormats(formatsForEllipsizedLine(engine.formats(), start, length));
    line.layout->beginLayout();
    QTextLine qline = line.layout->createLine();
    qline.setLineWidth(width * TextLayoutEngine::unitsPerPoint);
    line.naturalWidth = qline.naturalTextWidth() / TextLayoutEngine::unitsPerPoint;
    line.layout->endLayout();
    return line;
}

// The last visible line with as many of its paragraph's characters as fit before an ellipsis.
EllipsizedLine ellipsize(TextLayoutEngine& engine, int lineStart, double width)
{
    const QString& text = engine.text();
    int paragraphEnd = lineStart;
    while (paragraphEnd < text.size() && !isLineEnd(text.at(paragraphEnd)))
        ++paragraphEnd;
    const std::vector<std::size_t> ends = graphemeBoundaries(std::u16string_view(
        reinterpret_cast<const char16_t*>(text.utf16()) + lineStart, std::size_t(paragraphEnd - lineStart)));

    const auto keptLength = [&](std::size_t graphemes) {
        int length = static_cast<int>(ends[graphemes]);
        while (length > 0 && text.at(lineStart + length - 1).isSpace())
            --length;
        return length;
    };
    // The most graphemes whose line still fits; a wider prefix never becomes narrower again.
    std::size_t low = 0, high = ends.size() - 1;
    while (low < high) {
        const std::size_t mid = (low + high + 1) / 2;
        if (layoutEllipsized(engine, lineStart, keptLength(mid), width).naturalWidth <= width)
            low = mid;
        else
            high = mid - 1;
    }
    return layoutEllipsized(engine, lineStart, keptLength(low), width);
}

} // namespace

std::optional<TextBitmap> renderText(const AttributedString& text, const TextDrawing& drawing)
{
    if (drawing.width < 1 || drawing.height < 1)
        return std::nullopt;
    TextBitmap bitmap;
    bitmap.width = drawing.width;
    bitmap.height = drawing.height;
    // Zeroed bytes are fully transparent; on little-endian machines Qt's premultiplied ARGB32
    // pixels are exactly the bitmap's blue, green, red, alpha bytes, so Qt draws into them directly.
    bitmap.bytes.assign(static_cast<std::size_t>(drawing.width) * 4 * static_cast<std::size_t>(drawing.height), 0);
    static_assert(std::endian::native == std::endian::little);
    QImage image(bitmap.bytes.data(), drawing.width, drawing.height, static_cast<qsizetype>(drawing.width) * 4,
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;

    // A scale or origin that places nothing anywhere leaves the bitmap transparent.
    if (!(drawing.scale > 0) || !std::isfinite(drawing.scale) || !std::isfinite(drawing.pixelOrigin.x)
        || !std::isfinite(drawing.pixelOrigin.y))
        return bitmap;

    TextLayoutEngine& engine = text.engine();
    const double width = TextLayoutEngine::usableWidth(drawing.rect.width());
    const auto& lines = engine.layout(width);
    std::size_t visible = 0;
    while (visible < lines.size() && lines[visible].bottom() <= drawing.rect.height())
        ++visible;
    visible = std::max<std::size_t>(visible, std::min<std::size_t>(lines.size(), 1));
    const bool truncated = visible < lines.size();

    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.translate(-drawing.pixelOrigin.x, -drawing.pixelOrigin.y);
        painter.scale(drawing.scale / TextLayoutEngine::unitsPerPoint, drawing.scale / TextLayoutEngine::unitsPerPoint);
        const QPointF origin(drawing.rect.minX() * TextLayoutEngine::unitsPerPoint, drawing.rect.minY() * TextLayoutEngine::unitsPerPoint);
        const std::size_t whole = truncated ? visible - 1 : visible;
        for (std::size_t i = 0; i < whole; ++i)
            engine.qtLine(i).draw(&painter, origin);
        if (truncated) {
            const auto& last = lines[visible - 1];
            EllipsizedLine line = ellipsize(engine, last.start, width);
            QTextLine qline = line.layout->lineAt(0);
            qline.setPosition(QPointF(0, last.baseline * TextLayoutEngine::unitsPerPoint - qline.ascent()));
            qline.draw(&painter, origin);
        }
    }

    return bitmap;
}

} // namespace tolvo
