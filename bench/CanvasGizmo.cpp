// The rotation gizmo repaints on every pointer event of a drag: the turn is written to the model,
// the overlay refreshes (rings, hit shapes, masks) and the gizmo's part of the canvas is painted.

#include "canvas/DepthHandle.h"
#include "canvas/DeviceRotationOverlay.h"
#include "canvas/RotationGizmo.h"
#include "model/MockupDocument.h"
#include "support/MemcpyFrame.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

using namespace tolvo;

namespace {

// Stands for the viewport: the scene's picture, drawn from a cached image.
class ScenePicture : public QWidget {
public:
    ScenePicture(QWidget* parent, QSize size, double ratio)
        : QWidget(parent)
        , m_image(QSize(int(size.width() * ratio), int(size.height() * ratio)), QImage::Format_ARGB32_Premultiplied)
    {
        resize(size);
        m_image.setDevicePixelRatio(ratio);
        QPainter painter(&m_image);
        QLinearGradient gradient(0, 0, 0, size.height());
        gradient.setColorAt(0, QColor(80, 110, 190));
        gradient.setColorAt(1, QColor(30, 40, 80));
        painter.fillRect(QRect(QPoint(), size), gradient);
        painter.fillRect(QRectF(size.width() * 0.25, size.height() * 0.25, size.width() * 0.5, size.height() * 0.5), QColor(20, 20, 24));
    }

protected:
    // The picture is kept at the screen's pixel size, so a paint is a plain copy.
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        const QRect r = event->rect();
        const double ratio = m_image.devicePixelRatio();
        painter.drawImage(QRectF(r), m_image, QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio));
    }

private:
    QImage m_image;
};

void sendMouse(QWidget* widget, QEvent::Type type, QPointF local)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, widget->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A ring drag on a 200-point gizmo (the largest) over a 1440 × 900 canvas, with the selected
// axis's readout showing: one iteration is one pointer event, the refresh it causes on the next
// turn and the repaint of the gizmo's part of the canvas at the pixel ratio.
void BM_GizmoDragRepaint(benchmark::State& state)
{
    const double ratio = double(state.range(0));
    MockupDocument document;
    MockupScene& scene = *document.scenes.peek()[0];
    const SceneLayer device = scene.baseLayers.peek()[0];
    document.selectLayer(device, scene);
    constexpr double zoom = 0.6;

    QWidget canvas;
    canvas.resize(1440, 900);
    QWidget artboard(&canvas);
    artboard.setGeometry(500, -400, int(1320 * zoom), int(2868 * zoom));
    new ScenePicture(&artboard, artboard.size(), ratio);
    auto* overlay = new DeviceRotationOverlay(document, scene.id, zoom, &artboard);
    // Not shown: the one paint measured is the gizmo's part of the canvas at the ratio, not a
    // second one into a window's backing store.
    QApplication::processEvents();
    RotationGizmo* gizmo = overlay->gizmo();

    QImage target(int(1440 * ratio), int(900 * ratio), QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(ratio);
    target.fill(Qt::gray);

    const qreal R = gizmo->diameter() / 2;
    const QPointF start(R + 0.8 * R * 0.707, R - 0.8 * R * 0.707); // on the roll ring
    sendMouse(gizmo, QEvent::MouseButtonPress, start);
    int step = 0;
    for (auto _ : state) {
        const double angle = 0.05 * (++step % 100);
        const QPointF location(R + 0.8 * R * std::cos(-0.785 + angle), R + 0.8 * R * std::sin(-0.785 + angle));
        sendMouse(gizmo, QEvent::MouseMove, location);
        // The model's change reaches the overlay on the next turn of the loop.
        QApplication::processEvents();
        const QRect dirty = gizmo->geometry().adjusted(-8, -8, 8, 40).translated(artboard.pos());
        // Straight into the picture at its pixel ratio, as a window's backing store is painted.
        canvas.render(&target, dirty.topLeft(), QRegion(dirty), QWidget::DrawChildren);
    }
    sendMouse(gizmo, QEvent::MouseButtonRelease, start);
    state.counters["diameter"] = gizmo->diameter();
    state.counters["roll"] = device.deviceLayer()->transform.get().rotationDegrees.z;
}
BENCHMARK(BM_GizmoDragRepaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
