#include "canvas/CanvasGridView.h"

#include "canvas/CanvasCamera.h"
#include "ui/WindowTheme.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace tolvo {

namespace {

// A strip's margin around the dots, in device pixels, so antialiased edges are never cut.
constexpr int stripMargin = 1;

QColor dotColor() { return WindowTheme::colors().quaternaryLabel; }

QColor shadowColor() { return QColor::fromRgbF(0, 0, 0, float(ArtboardShadow::opacity)); }

} // namespace

CanvasGridView::CanvasGridView(const CanvasCamera& camera, QWidget* parent)
    : QWidget(parent)
    , m_camera(camera)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Not marked opaque although it fills itself: Qt never repaints an opaque widget for an update
    // of its parent, and the canvas's masked overlays (the text box's handles, the rulers) uncover
    // what they leave through exactly such updates, which would leave their old marks on screen.
    setFocusPolicy(Qt::NoFocus);
}

void CanvasGridView::setArtboardFrames(std::vector<QRectF> frames)
{
    if (frames == m_frames)
        return;
    m_frames = std::move(frames);
    update();
}

std::vector<QPointF> CanvasGridView::dotCentres() const
{
    const CanvasGridLattice lattice = canvasGridLattice(m_camera.zoom(), m_camera.offset());
    std::vector<QPointF> dots;
    if (lattice.spacing <= 0)
        return dots;
    for (double y = lattice.originY; y < height() + lattice.spacing; y += lattice.spacing) {
        for (double x = lattice.originX; x < width() + lattice.spacing; x += lattice.spacing)
            dots.emplace_back(x, y);
    }
    return dots;
}

const QImage& CanvasGridView::strip(int phaseX, int phaseY, double ratio)
{
    const CanvasGridLattice lattice = canvasGridLattice(m_camera.zoom(), {});
    const StripKey key { lattice.spacing, ratio, width(), dotColor().rgba() };
    if (!(key == m_stripKey)) {
        m_stripKey = key;
        m_strips = {};
    }
    QImage& image = m_strips[phaseY * phases + phaseX];
    if (!image.isNull())
        return image;
    // Dot k's centre lies at (margin + radius + phase + k × spacing) device pixels; the strip runs
    // two steps beyond the view so any row start fits.
    const double radius = CanvasGridLattice::dotDiameter / 2 * ratio;
    const double step = lattice.spacing * ratio;
    const int stripWidth = int(std::ceil(width() * ratio + 2 * step + 2 * (radius + stripMargin) + 1));
    const int stripHeight = int(std::ceil(2 * radius)) + 2 * stripMargin + 1;
    image = QImage(stripWidth, stripHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dotColor());
    const double cy = stripMargin + radius + double(phaseY) / phases;
    for (double cx = stripMargin + radius + double(phaseX) / phases; cx < stripWidth - radius; cx += step)
        painter.drawEllipse(QPointF(cx, cy), radius, radius);
    painter.end();
    image.setDevicePixelRatio(ratio);
    return image;
}

void CanvasGridView::paintDots(QPainter& painter, const QRect& area)
{
    const CanvasGridLattice lattice = canvasGridLattice(m_camera.zoom(), m_camera.offset());
    if (lattice.spacing <= 0)
        return;
    // The ratio of what is painted on, which for a grab or a print may not be the screen's.
    const double ratio = painter.device()->devicePixelRatioF();
    const double radius = CanvasGridLattice::dotDiameter / 2 * ratio;
    // Splits a dot centre (device pixels) into the strip's whole-pixel place and its phase.
    const auto place = [&](double centre, int& pixel, int& phase) {
        const double start = centre - radius - stripMargin;
        pixel = int(std::floor(start));
        phase = int(std::lround((start - pixel) * phases));
        if (phase == phases) {
            phase = 0;
            ++pixel;
        }
    };
    int x = 0;
    int phaseX = 0;
    place(lattice.originX * ratio, x, phaseX);
    const double top = area.top() - lattice.spacing;
    const double bottom = area.bottom() + lattice.spacing;
    for (double y = lattice.originY; y < height() + lattice.spacing; y += lattice.spacing) {
        if (y < top || y > bottom)
            continue;
        int row = 0;
        int phaseY = 0;
        place(y * ratio, row, phaseY);
        // The strip carries the pixel ratio, so this lands on whole device pixels.
        painter.drawImage(QPointF(x / ratio, row / ratio), strip(phaseX, phaseY, ratio));
    }
}

void CanvasGridView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), WindowTheme::canvasBackground());
    paintDots(painter, event->rect());
    const QRectF area(event->rect());
    for (const QRectF& frame : m_frames) {
        if (ArtboardShadow::bounds(frame).intersects(area))
            m_shadow.paint(painter, frame, shadowColor());
    }
}

void CanvasGridView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}

} // namespace tolvo
