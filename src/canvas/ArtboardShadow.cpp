#include "canvas/ArtboardShadow.h"

#include "ui/PanelPainting.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tolvo {

namespace {

// Three box blurs of the alpha channel approximate a Gaussian of the given radius.
void blurAlpha(QImage& image, int radius)
{
    const int w = image.width();
    const int h = image.height();
    std::vector<int> alpha(std::size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[std::size_t(y) * w + x] = qAlpha(line[x]);
    }
    const int box = std::max(1, radius / 3);
    std::vector<int> scratch(alpha.size());
    const auto pass = [&](bool horizontal) {
        const int length = horizontal ? w : h;
        const int lines = horizontal ? h : w;
        for (int l = 0; l < lines; ++l) {
            const auto at = [&](int i) -> int& {
                return horizontal ? alpha[std::size_t(l) * w + i] : alpha[std::size_t(i) * w + l];
            };
            const auto out = [&](int i) -> int& {
                return horizontal ? scratch[std::size_t(l) * w + i] : scratch[std::size_t(i) * w + l];
            };
            int sum = 0;
            for (int i = -box; i <= box; ++i)
                sum += (i >= 0 && i < length) ? at(i) : 0;
            for (int i = 0; i < length; ++i) {
                out(i) = sum / (2 * box + 1);
                const int leaving = i - box;
                const int entering = i + box + 1;
                sum -= (leaving >= 0) ? at(leaving) : 0;
                sum += (entering < length) ? at(entering) : 0;
            }
        }
        alpha.swap(scratch);
    };
    for (int i = 0; i < 3; ++i) {
        pass(true);
        pass(false);
    }
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgba(0, 0, 0, alpha[std::size_t(y) * w + x]);
    }
}

} // namespace

QRectF ArtboardShadow::bounds(const QRectF& frame)
{
    return frame.adjusted(-blurRadius, -blurRadius + offsetY, blurRadius, blurRadius + offsetY);
}

// The image holds a blurred rounded square: 2 × blur of shadow around a body of 2 × blur, so
// each corner piece is 2 × blur square and the edges stretch a uniform middle line.
void ArtboardShadow::prepare(double ratio, const QColor& color)
{
    if (ratio == m_ratio && color == m_color && !m_image.isNull())
        return;
    m_ratio = ratio;
    m_color = color;
    const int side = int(std::ceil(6 * blurRadius * ratio));
    QImage mask(side, side, QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        const double inset = blurRadius * ratio;
        painter.fillPath(continuousRoundedRect(QRectF(inset, inset, side - 2 * inset, side - 2 * inset), 4 * ratio), Qt::black);
    }
    blurAlpha(mask, int(std::round(blurRadius * ratio)));
    m_image = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    m_image.fill(Qt::transparent);
    QPainter painter(&m_image);
    painter.drawImage(0, 0, mask);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(m_image.rect(), color);
    painter.end();
    m_image.setDevicePixelRatio(ratio);
}

void ArtboardShadow::paintSlices(QPainter& painter, const QRectF& target) const
{
    // Corner pieces keep their size (shrunk for artboards smaller than the shadow's body).
    const double corner = std::min({ 2 * blurRadius, target.width() / 2, target.height() / 2 });
    const double sourceCorner = corner * m_ratio;
    const double sourceSide = m_image.width();
    const double sourceMiddle = sourceSide / 2;
    const double xs[4] = { target.left(), target.left() + corner, target.right() - corner, target.right() };
    const double ys[4] = { target.top(), target.top() + corner, target.bottom() - corner, target.bottom() };
    const double sx[4] = { 0, sourceCorner, sourceSide - sourceCorner, sourceSide };
    const double sy[4] = { 0, sourceCorner, sourceSide - sourceCorner, sourceSide };
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1)
                continue;
            const QRectF to(QPointF(xs[column], ys[row]), QPointF(xs[column + 1], ys[row + 1]));
            if (to.width() <= 0 || to.height() <= 0)
                continue;
            // Edges stretch one uniform line from the middle of the image.
            QRectF from(QPointF(sx[column], sy[row]), QPointF(sx[column + 1], sy[row + 1]));
            if (column == 1)
                from = QRectF(sourceMiddle, from.top(), 1, from.height());
            if (row == 1)
                from = QRectF(from.left(), sourceMiddle, from.width(), 1);
            painter.drawImage(to, m_image, from);
        }
    }
}

// Bands 2 × blur thick (half outside the artboard, half under it) along each edge; the top and
// bottom ones run the whole width of the shadow, the side ones between them.
const ArtboardShadow::Bands& ArtboardShadow::bands(const QSizeF& frameSize)
{
    const auto found = std::find_if(m_bands.begin(), m_bands.end(), [&](const Bands& b) { return b.frameSize == frameSize; });
    if (found != m_bands.end()) {
        std::rotate(found, found + 1, m_bands.end());
        return m_bands.back();
    }
    if (m_bands.size() >= keptSizes)
        m_bands.erase(m_bands.begin());
    const QRectF shadow = bounds(QRectF(QPointF(0, 0), frameSize)).translated(blurRadius, blurRadius - offsetY);
    const double band = std::min({ 2 * blurRadius, shadow.height() / 2, shadow.width() / 2 });
    const auto draw = [&](const QRectF& area) {
        QImage image(std::max(1, int(std::ceil(area.width() * m_ratio))), std::max(1, int(std::ceil(area.height() * m_ratio))),
            QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        image.setDevicePixelRatio(m_ratio);
        QPainter painter(&image);
        painter.translate(-area.topLeft());
        paintSlices(painter, shadow);
        return image;
    };
    Bands made;
    made.frameSize = frameSize;
    made.top = draw(QRectF(0, 0, shadow.width(), band));
    made.bottom = draw(QRectF(0, shadow.height() - band, shadow.width(), band));
    made.left = draw(QRectF(0, band, band, shadow.height() - 2 * band));
    made.right = draw(QRectF(shadow.width() - band, band, band, shadow.height() - 2 * band));
    m_bands.push_back(std::move(made));
    return m_bands.back();
}

void ArtboardShadow::paint(QPainter& painter, const QRectF& frame, const QColor& color)
{
    if (frame.isEmpty() || color.alpha() == 0)
        return;
    const double ratio = painter.device()->devicePixelRatioF();
    if (ratio != m_ratio || color != m_color)
        m_bands.clear();
    prepare(ratio, color);
    const Bands& b = bands(frame.size());
    const QPointF origin = bounds(frame).topLeft();
    const double band = b.top.height() / m_ratio;
    painter.drawImage(origin, b.top);
    painter.drawImage(origin + QPointF(0, b.left.height() / m_ratio + band), b.bottom);
    painter.drawImage(origin + QPointF(0, band), b.left);
    painter.drawImage(origin + QPointF(b.top.width() / m_ratio - b.right.width() / m_ratio, band), b.right);
}

} // namespace tolvo
