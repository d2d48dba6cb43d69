/*
 * Keeps a rotation gizmo and a depth handle over the selected device and paints them through a
 * sibling widget stacked right beneath. A model change runs refresh(), which resolves the device,
 * places the controls and ends in updateMask(), which sets the input shape, aligns the picture and
 * repaints it. Edits run the other way: a control's onChange asks editableDevice() for the layer
 * and mutates its transform. Both directions share m_deviceID, which refresh() sets and without
 * which nothing is written.
 */
#include "canvas/DeviceRotationOverlay.h"

#include "canvas/DepthHandle.h"
#include "canvas/RotationGizmo.h"
#include "model/LayerProjection.h"
#include "model/MockupDocument.h"
#include "ui/ModelBinding.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace tolvo {

// Paints the controls beneath the overlay. A widget's mask clips its own painting and its
// children's, so the controls, which take input only on their hit shapes, are drawn by this
// sibling, which never takes the pointer: shadows, readouts and focus rings reach past the shapes.
class DeviceRotationOverlay::Picture : public QWidget {
public:
    Picture(DeviceRotationOverlay* overlay, QWidget* parent)
        : QWidget(parent)
        , m_overlay(overlay)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    // Repaints only where the controls were and are now, so a drag does not repaint the artboard.
    void updateControls()
    {
        QRect now;
        const QPoint offset = m_overlay->parentWidget() == parentWidget() ? QPoint() : -m_overlay->pos();
        for (QWidget* control : { static_cast<QWidget*>(m_overlay->m_gizmo), static_cast<QWidget*>(m_overlay->m_handle) }) {
            if (!control->isVisibleTo(m_overlay))
                continue;
            const QRectF bounds = control == m_overlay->m_gizmo ? m_overlay->m_gizmo->paintedBounds() : m_overlay->m_handle->paintedBounds();
            // Rounded outward to whole pixels, so partly covered edge pixels are repainted too.
            now |= bounds.translated(control->pos() + offset).toAlignedRect();
        }
        // The previous area is included so that a control that moved or was hidden is erased from
        // its old place.
        update(now | m_painted);
        m_painted = now;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QPoint offset = m_overlay->parentWidget() == parentWidget() ? QPoint() : -m_overlay->pos();
        RotationGizmo* gizmo = m_overlay->m_gizmo;
        if (gizmo->isVisibleTo(m_overlay)) {
            // Restored afterwards, or the gizmo's translation would add to the handle's.
            painter.save();
            painter.translate(offset + gizmo->pos());
            gizmo->paint(painter);
            gizmo->paintReadout(painter);
            painter.restore();
        }
        DepthHandle* handle = m_overlay->m_handle;
        if (handle->isVisibleTo(m_overlay)) {
            painter.translate(offset + handle->pos());
            handle->paint(painter);
            handle->paintReadout(painter);
        }
    }

private:
    DeviceRotationOverlay* m_overlay;
    QRect m_painted;
};

std::optional<qreal> DeviceRotationOverlay::gizmoDiameter(double unrotatedWidth, double zoom, double canvasWidth)
{
    const double limit = std::min(canvasWidth * zoom * 0.85, 200.0);
    // Checked first, so the lower bound of 72 below can't exceed the limit. A canvas 160 wide at
    // zoom 0.5 gives 68, so no gizmo.
    if (limit < 72)
        return std::nullopt;
    // A device 300 wide at zoom 0.5 on a canvas 1000 wide wants 117; the limit is 200, so 117
    // stands.
    return std::min(limit, std::max(72.0, unrotatedWidth * zoom * 0.78));
}

qreal DeviceRotationOverlay::handleHeight(qreal diameter)
{
    // A diameter of 117 gives 93.6; below 90 the minimum of 72 applies.
    return std::max<qreal>(72, diameter * 0.8);
}

std::optional<DeviceRotationOverlay::Placement> DeviceRotationOverlay::placement(std::optional<Point> deviceCenter,
    double unrotatedWidth, double zoom, double canvasWidth)
{
    if (!deviceCenter)
        return std::nullopt;
    const auto diameter = gizmoDiameter(unrotatedWidth, zoom, canvasWidth);
    if (!diameter)
        return std::nullopt;
    const QPointF centre(deviceCenter->x * zoom, deviceCenter->y * zoom);
    // For a diameter of 117 the handle's centre lies 80.5 right of the gizmo's. Its track is 22
    // wide, which leaves a gap of 11 between the two.
    return Placement { *diameter, centre, handleHeight(*diameter), centre + QPointF(*diameter / 2 + 22, 0) };
}

DeviceRotationOverlay::DeviceRotationOverlay(MockupDocument& document, const UUID& sceneID, double zoom, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_sceneID(sceneID)
    , m_zoom(zoom)
{
    // Made here, not in the initialisers: adding them sends events that `event` handles.
    m_gizmo = new RotationGizmo(this);
    m_handle = new DepthHandle(this);
    m_picture = new Picture(this, parent ? parent : this);
    if (parent)
        setGeometry(parent->rect());
    m_picture->setGeometry(parent ? geometry() : rect());
    m_picture->stackUnder(this);

    const auto repaint = [this] {
        if (m_picture)
            static_cast<Picture*>(m_picture.data())->updateControls();
    };
    connect(m_gizmo, &RotationGizmo::appearanceChanged, this, repaint);
    connect(m_handle, &DepthHandle::appearanceChanged, this, repaint);
    connect(m_gizmo, &RotationGizmo::maskChanged, this, [this] {
        if (m_gizmo->isVisibleTo(this))
            updateMask();
    });

    // The device is looked up on every change instead of being captured, since the gate may change
    // which layer the scene resolves.
    m_gizmo->onChange = [this](glm::vec3 rotation) {
        if (const auto device = editableDevice())
            device->transform.mutate([&](DeviceTransform& transform) { transform.rotationDegrees = rotation; });
    };
    m_handle->onChange = [this](float depth) {
        if (const auto device = editableDevice())
            device->transform.mutate([&](DeviceTransform& transform) { transform.position.z = depth; });
    };
    // Bound last, once the controls and the picture that refresh() works on exist.
    m_binding = ModelBinding::bind(this, [this] { refresh(); });
}

DeviceRotationOverlay::~DeviceRotationOverlay()
{
    // A picture that is still a child goes with this widget's other children. One under the shared
    // parent must be deleted here, unless the parent destroyed it first, which clears the
    // QPointer.
    if (m_picture && m_picture->parent() != this)
        delete m_picture.data();
}

void DeviceRotationOverlay::setZoom(double zoom)
{
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    // m_zoom is a plain member, so a change to it has to ask for the refresh itself.
    m_binding->refreshNow();
}

std::shared_ptr<DeviceLayer> DeviceRotationOverlay::editableDevice() const
{
    const auto scene = m_document.scene(m_sceneID);
    if (!scene || !m_deviceID || !m_document.requestLayerEdit({ *m_deviceID }, *scene))
        return nullptr;
    // Looked up only after the gate has agreed, so the write reaches the layer that is current
    // then.
    const auto layer = scene->findLayer(*m_deviceID);
    if (!layer || !layer->device())
        return nullptr;
    return *layer->device();
}

void DeviceRotationOverlay::refresh()
{
    const auto scene = m_document.scene(m_sceneID);
    std::shared_ptr<DeviceLayer> device;
    if (scene && m_document.selectedSceneID.get() == m_sceneID && !scene->isLocked.get()) {
        const auto& selected = m_document.selectedLayerIDs.get();
        if (selected.size() == 1) {
            const auto layer = scene->findLayer(*selected.begin());
            if (layer && layer->device() && layer->model().isVisible.get() && !layer->model().isLocked.get())
                device = *layer->device();
        }
    }
    const std::optional<UUID> deviceID = device ? std::optional(device->id) : std::nullopt;
    // A drag's own writes lead back here with the same id, so they don't reset the drag that made
    // them.
    if (deviceID != m_deviceID) {
        // Another device: its controls start without a selected ring or a drag.
        m_gizmo->reset();
        m_handle->reset();
        m_deviceID = deviceID;
    }
    if (!device) {
        hideControls();
        return;
    }
    const SceneSize size = scene->size.get();
    const double width = static_cast<double>(size.width), height = static_cast<double>(size.height);
    const StudioCamera camera;
    const auto place = placement(projectedDeviceCenterInFront(*device, camera, width, height),
        unrotatedDeviceWidth(*device, camera, width, height), m_zoom, width);
    // m_deviceID stays set here, so the same device doesn't count as a new one when there is room
    // for the controls again.
    if (!place) {
        hideControls();
        return;
    }
    const DeviceTransform transform = device->transform.get();
    m_gizmo->setDiameter(place->diameter);
    // Converts the centre to a top left corner on whole pixels: centre 300 with diameter 117 gives
    // 241.5, rounded to 242.
    m_gizmo->move((place->gizmoCenter - QPointF(place->diameter, place->diameter) / 2).toPoint());
    m_gizmo->setRotation(transform.rotationDegrees);
    m_handle->setTrackHeight(place->handleHeight);
    m_handle->move((place->handleCenter - QPointF(DepthHandle::trackWidth, place->handleHeight) / 2).toPoint());
    m_handle->setDepth(transform.position.z);
    m_gizmo->show();
    m_handle->show();
    // Must follow the show() calls, because updateMask() goes by the gizmo's visibility.
    updateMask();
}

void DeviceRotationOverlay::hideControls()
{
    m_gizmo->hide();
    m_handle->hide();
    updateMask();
}

void DeviceRotationOverlay::updateMask()
{
    // The gizmo answers for both controls, as they are shown and hidden together. Visibility
    // relative to the overlay doesn't depend on the overlay itself being on screen.
    const bool shown = m_gizmo->isVisibleTo(this);
    // An empty mask would mean no mask at all: with nothing shown the pointer passes everywhere.
    setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    // Each control's mask is in its own coordinates and is moved into the overlay's before the two
    // are joined.
    if (shown)
        setMask(m_gizmo->mask().translated(m_gizmo->pos()) + m_handle->mask().translated(m_handle->pos()));
    syncPicture();
    if (m_picture)
        static_cast<Picture*>(m_picture.data())->updateControls();
}

void DeviceRotationOverlay::syncPicture()
{
    // Null until the constructor has made the picture, and again once the parent has destroyed it.
    if (!m_picture)
        return;
    // Follows the overlay to a new parent. setParent() hides the picture; setVisible() below shows
    // it again if the controls are shown.
    if (parentWidget() && m_picture->parent() != parentWidget())
        m_picture->setParent(parentWidget());
    // Without a parent the picture is the overlay's child and can't be stacked beneath it.
    if (m_picture->parent() == this)
        return;
    m_picture->setGeometry(geometry());
    // Shown only with the controls, so artboards without them carry no extra layer to paint.
    m_picture->setVisible(!isHidden() && !m_gizmo->isHidden());
    m_picture->stackUnder(this);
}

bool DeviceRotationOverlay::event(QEvent* event)
{
    // The picture stays right beneath the overlay, the same size and as visible as the controls.
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
    case QEvent::ParentChange:
        syncPicture();
        break;
    default:
        break;
    }
    // The base class still handles each event, including those that moved the picture.
    return QWidget::event(event);
}

} // namespace tolvo
