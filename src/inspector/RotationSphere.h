#pragma once

#include "inspector/RotationSphereGeometry.h"
#include "ui/PointerGesture.h"

#include <QWidget>
#include <glm/vec3.hpp>

#include <functional>
#include <optional>
#include <utility>

namespace tolvo {

// A small wireframe globe turned as the device is turned, with a marker where the device's
// front points and a ring whose knob shows the roll. Dragging on the globe or the marker turns
// the device (yaw and pitch), dragging on the ring rolls it, and a double-click on the marker
// faces it to the camera. Every drag computes from the rotation it started with. With focus,
// Left and Right turn the yaw by 5 degrees, as the accessibility actions do.
class RotationSphere : public QWidget {
public:
    explicit RotationSphere(double diameter = 104, QWidget* parent = nullptr);

    // The rotation the document holds, in degrees (x pitch, y yaw, z roll).
    void setRotation(glm::vec3 rotationDegrees);
    glm::vec3 rotation() const { return m_rotation; }
    // Called with each rotation the user makes.
    std::function<void(glm::vec3)> onChange;

    const RotationSphereGeometry& geometry() const { return m_geometry; }
    bool isDragging() const { return m_dragging; }
    // Turns the yaw by `steps` × 5 degrees, as the user would.
    void stepYaw(int steps);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Press {
        QPointF at;
        RotationSphereGeometry::Region region;
    };

    // The square the sphere draws in, centred in the widget.
    QPointF origin() const;
    QPointF local(QPointF widgetPoint) const { return widgetPoint - origin(); }
    void write(glm::vec3 rotationDegrees);
    void endDrag();

    RotationSphereGeometry m_geometry;
    double m_diameter;
    glm::vec3 m_rotation { 0.0f };
    std::optional<Press> m_press;
    std::optional<PointerGesture> m_gesture;
    bool m_dragging = false;
    std::optional<glm::vec3> m_orbitStart;
    std::optional<std::pair<glm::vec3, double>> m_rollStart;
};

} // namespace tolvo
