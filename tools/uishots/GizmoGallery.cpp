/*
 * Photographs the rotation and depth controls, both on a small artboard of their own and on the
 * full canvas. An artboard holds a document with its device turned and selected, paints the
 * rendered scene and lays the real overlay over it. Each picture then sends mouse or focus events
 * to the shown window, at points computed from the controls' own geometry, so that hovering,
 * selecting and dragging run through the overlay's own handling. The list joins the others through
 * the registration at the end.
 */
#include "Gallery.h"
#include "ViewportWait.h"

#include "canvas/CanvasCamera.h"
#include "canvas/CanvasPreferences.h"
#include "canvas/CanvasView.h"
#include "canvas/DepthHandle.h"
#include "canvas/DeviceRotationOverlay.h"
#include "canvas/RotationGizmo.h"
#include "model/MockupDocument.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/gpu/Device.h"
#include "render/RenderScene.h"
#include "render/ViewportRenderer.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <filesystem>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

namespace tolvo::uishots {

namespace {

// The scene's picture as the renderer draws it, so the controls are seen over a real device;
// a plain gradient where no renderer can run.
QImage scenePicture(const MockupScene& scene, int width, int height)
{
    // Kept for the whole run. The six pictures at `turned` and the usual zoom need the same image,
    // so one render serves them all.
    static std::map<std::string, QImage> cache;
    const DeviceTransform transform = scene.baseLayers.peek()[0].deviceLayer()->transform.get();
    const std::string key = std::to_string(width) + "x" + std::to_string(height) + ":" + std::to_string(transform.rotationDegrees.x)
        + "," + std::to_string(transform.rotationDegrees.y) + "," + std::to_string(transform.position.z);
    if (const auto found = cache.find(key); found != cache.end())
        return found->second;
    QImage image(width, height, QImage::Format_ARGB32);
    // This fill is what remains when there is no device, the render fails or the result has
    // another size.
    image.fill(QColor(70, 90, 140));
    if (auto device = gpu::Device::systemDefault()) try {
        // A snapshot of the scene, shared with the renderer's callback, which hands out a copy
        // whenever it is asked.
        auto drawn = std::make_shared<const RenderScene>(RenderScene::from(scene));
        auto renderer = std::make_shared<ViewportRenderer>(std::move(device), [drawn] { return *drawn; });
        std::optional<OffscreenImage> result;
        bool failed = false;
        // The callback writes to `result` and `failed` by reference, so this block must not be
        // left before it has run; the loop below sees to that. Calling value() rethrows a failed
        // render, and catching it here sets `failed`, without which the loop would go on waiting.
        renderer->renderOffscreen(width, height).start([&](std::function<OffscreenImage()> value) {
            try {
                result = value();
            } catch (...) {
                failed = true;
            }
        });
        // Sleeps until the next event, so the render's completion has to reach this thread's event
        // loop. If the callback has already run, the loop is skipped.
        while (!result && !failed)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // This QImage only points into the result's bytes, which are freed at the end of the
        // block, so copy() is needed to keep the pixels. The size check comes first because the
        // constructor trusts the width and height it is given.
        if (result && result->width == width && result->height == height)
            image = QImage(result->bytes.data(), width, height, int(result->bytesPerRow()), QImage::Format_ARGB32).copy();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "uishots: the scene could not be rendered (%s)\n", error.what());
    }
    // The plain fill is stored as well, so a failed render is not tried again for the same key.
    cache.emplace(key, image);
    return image;
}

// A stand-in artboard: the scene's picture with the rotation overlay over it, as the canvas
// stacks them.
class GizmoArtboard : public QWidget {
public:
    // The order matters: the device is turned before the picture is taken, the widget has its size
    // before width() and height() are read, and the layer is selected before the overlay is made
    // for it. The picture has twice the widget's size in each direction: a scene 1200 wide at zoom
    // 0.25 would give 300 points and 600 pixels.
    GizmoArtboard(double zoom, glm::vec3 rotation)
        : m_zoom(zoom)
    {
        MockupScene& scene = *m_document.scenes.peek()[0];
        const SceneLayer device = scene.baseLayers.peek()[0];
        device.deviceLayer()->transform.mutate([&](DeviceTransform& transform) { transform.rotationDegrees = rotation; });
        m_document.selectLayer(device, scene);
        const SceneSize size = scene.size.get();
        setFixedSize(int(std::round(double(size.width) * zoom)), int(std::round(double(size.height) * zoom)));
        m_picture = scenePicture(scene, width() * 2, height() * 2);
        overlay = new DeviceRotationOverlay(m_document, scene.id, zoom, this);
    }

    DeviceRotationOverlay* overlay;

    // The middle of an axis's curved arrow, in artboard coordinates.
    QPoint arrowCentre(RotationAxis axis) const
    {
        // Needs an overlay that has a gizmo, as the pointer is used directly.
        const RotationGizmo& gizmo = *overlay->gizmo();
        const auto rings = RotationGizmo::viewRings(gizmo.rotation());
        // The arrow's points are relative to the gizmo, so its position is added to get artboard
        // coordinates.
        return gizmo.pos() + RotationGizmo::arrowPoints(rings[axisIndex(axis)], gizmo.diameter())[6].toPoint();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), m_picture);
    }

private:
    MockupDocument m_document;
    double m_zoom;
    QImage m_picture;
};

// The project window's canvas with the first scene's device selected: the controls in their
// place on the artboard, with the canvas's own preferences kept apart from the user's.
class CanvasWithDevice : public QWidget {
public:
    CanvasWithDevice()
    {
        // Static objects are destroyed in reverse order, so the preferences go first, then the
        // settings they use, and the folder holding the file last.
        static QTemporaryDir folder;
        static UserDefaults defaults(std::filesystem::path(folder.path().toStdString()) / "gizmo-canvas.ini");
        static CanvasPreferences preferences(defaults);
        MockupDocument::SceneList scenes { std::make_shared<MockupScene>("Hero", Point { 0, 0 }),
            std::make_shared<MockupScene>("Sync Everywhere", Point { 1500, 0 }) };
        m_document = std::make_shared<MockupDocument>(scenes);
        m_document->selectLayer(scenes[0]->baseLayers.peek()[0], *scenes[0]);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_canvas = new CanvasView(*m_document, m_camera, this, &preferences);
        layout->addWidget(m_canvas);
        resize(720, 600);
    }
    // A child widget would otherwise be deleted by QWidget's destructor, after m_camera and
    // m_document are gone, and the canvas refers to both.
    ~CanvasWithDevice() override { delete m_canvas; }

private:
    std::shared_ptr<MockupDocument> m_document;
    CanvasCamera m_camera;
    CanvasView* m_canvas;
};

constexpr double zoom = 0.25;
const glm::vec3 turned { -12, -28, 8 };

// `prepare` may be left out. Events are processed before it so that the overlay has settled and
// its geometry can be relied on, and again afterwards so that the change is painted before the
// picture is taken.
Shot artboardShot(const char* name, glm::vec3 rotation, std::function<void(GizmoArtboard&)> prepare = nullptr, double scale = zoom)
{
    return { name, [rotation, scale] { return new GizmoArtboard(scale, rotation); },
        [prepare](QWidget* widget) -> QWidget* {
            auto& artboard = static_cast<GizmoArtboard&>(*widget);
            QApplication::processEvents();
            if (prepare)
                prepare(artboard);
            QApplication::processEvents();
            return widget;
        } };
}

// A point on the depth knob in artboard coordinates, worked out from the handle's depth at the
// time of the call.
QPoint depthKnob(GizmoArtboard& artboard)
{
    const DepthHandle& handle = *artboard.overlay->depthHandle();
    return handle.pos() + QPoint(11, int(DepthHandle::knobTop(handle.depth(), handle.trackHeight()) + 9));
}

std::vector<Shot> gizmoGallery()
{
    return {
        artboardShot("gizmo-idle", turned),
        artboardShot("gizmo-hover", turned, [](GizmoArtboard& artboard) {
            // The event goes to the native window, so Qt itself finds the control under the point.
            // windowHandle() exists only once the widget has its window, which is why this waits
            // for the showing.
            QTest::mouseMove(artboard.windowHandle(), artboard.arrowCentre(RotationAxis::roll));
        }),
        artboardShot("gizmo-selected", turned, [](GizmoArtboard& artboard) {
            const QPoint point = artboard.arrowCentre(RotationAxis::yaw);
            QTest::mouseClick(artboard.windowHandle(), Qt::LeftButton, {}, point);
            // Moves the pointer away from the arrow, so that the picture shows the selection
            // without the hover.
            QTest::mouseMove(artboard.windowHandle(), point + QPoint(0, 200));
        }),
        artboardShot("gizmo-edge-on", glm::vec3(0)),
        artboardShot("gizmo-focused", turned, [](GizmoArtboard& artboard) {
            artboard.overlay->gizmo()->setFocus(Qt::TabFocusReason);
        }),
        artboardShot("depth-hover", turned, [](GizmoArtboard& artboard) {
            QTest::mouseMove(artboard.windowHandle(), depthKnob(artboard));
        }),
        artboardShot("depth-dragging", turned, [](GizmoArtboard& artboard) {
            // Read once, before the press: the knob moves with the drag, and both moves are
            // measured from where it started.
            const QPoint knob = depthKnob(artboard);
            QTest::mousePress(artboard.windowHandle(), Qt::LeftButton, {}, knob);
            QTest::mouseMove(artboard.windowHandle(), knob - QPoint(0, 8));
            // Ends 15 points above the start with the button still down, as no release follows, so
            // the drag is caught midway.
            QTest::mouseMove(artboard.windowHandle(), knob - QPoint(0, 15));
            QApplication::processEvents();
        }),
        { "gizmo-on-canvas", [] { return new CanvasWithDevice; },
            [](QWidget* widget) {
                waitForViewportPictures(widget);
                return widget;
            } },
        // 66 points wide on screen: too small for the controls, so none show.
        artboardShot("gizmo-scene-too-small", turned, nullptr, 0.05),
    };
}

// Galleries are ordered by name, so these pictures come after those of "export".
const GalleryRegistration registration("gizmo", &gizmoGallery);

} // namespace

} // namespace tolvo::uishots
