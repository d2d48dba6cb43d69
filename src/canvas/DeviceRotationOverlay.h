#pragma once

#include "platform/geometry/Geometry.h"
#include "platform/uuid/UUID.h"

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace tolvo {

class DepthHandle;
class DeviceLayer;
class MockupDocument;
class ModelBinding;
class RotationGizmo;

// The rotation gizmo and the depth handle over the selected device of one artboard, sized to the
// device's size on screen. It works in the artboard's space (a scene pixel is `zoom` points),
// finds its scene by id on every refresh and shows the controls only while its scene is the
// selected, unlocked scene and exactly one visible, unlocked device layer is selected. Every
// write asks the document's fork gate first and goes to the layer the scene then resolves, in
// place, so the transform's observers hear it. Outside the controls' hit shapes it lets the
// pointer through to the layers below.
class DeviceRotationOverlay : public QWidget {
    Q_OBJECT

public:
    struct Placement {
        qreal diameter;
        QPointF gizmoCenter;
        qreal handleHeight;
        QPointF handleCenter;
    };
    // The gizmo's side: 0.78 of the device's on-screen width within [72, 200] and at most 0.85 of
    // the scene's on-screen width; none when that limit is below 72.
    static std::optional<qreal> gizmoDiameter(double unrotatedWidth, double zoom, double canvasWidth);
    static qreal handleHeight(qreal diameter);
    // Where the controls go in artboard points; none without a centre or on a scene too small.
    static std::optional<Placement> placement(std::optional<Point> deviceCenter, double unrotatedWidth, double zoom,
                                              double canvasWidth);

    DeviceRotationOverlay(MockupDocument& document, const UUID& sceneID, double zoom, QWidget* parent = nullptr);
    ~DeviceRotationOverlay() override;

    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    const UUID& sceneID() const { return m_sceneID; }
    // The device the controls show, while they show one.
    std::optional<UUID> deviceID() const { return m_deviceID; }
    RotationGizmo* gizmo() const { return m_gizmo; }
    DepthHandle* depthHandle() const { return m_handle; }

protected:
    bool event(QEvent* event) override;

private:
    class Picture;
    void refresh();
    void hideControls();
    void updateMask();
    void syncPicture();
    std::shared_ptr<DeviceLayer> editableDevice() const;

    MockupDocument& m_document;
    const UUID m_sceneID;
    double m_zoom;
    std::optional<UUID> m_deviceID;
    RotationGizmo* m_gizmo = nullptr;
    DepthHandle* m_handle = nullptr;
    QPointer<QWidget> m_picture;
    ModelBinding* m_binding = nullptr;
};

} // namespace tolvo
