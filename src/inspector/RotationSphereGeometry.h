#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include <array>

namespace tolvo {

// The rotation sphere's geometry in its own square of side `diameter` (origin top left, y down,
// centre (r, r)): a globe of radius r − 14 on a disk of radius r − 5, a ring band from r − 12 to
// r that rolls, the front marker and the roll knob.
class RotationSphereGeometry {
public:
    enum class Region { none, globe, ring, marker };
    struct LinePaths {
        QPainterPath front;
        QPainterPath back;
    };

    static constexpr double ringWidth = 12;
    static constexpr double markerSize = 14;
    static constexpr double markerHitRadius = 13; // the 14 pt marker padded 6 pt on every side
    static constexpr double knobSize = 8;

    explicit RotationSphereGeometry(double diameter) : m_r(diameter / 2) {}

    double radius() const { return m_r; }
    double globeRadius() const { return m_r - 14; }
    double diskRadius() const { return m_r - 5; }
    QPointF centre() const { return { m_r, m_r }; }
    // Points of pointer motion that turn the device by 90 degrees.
    double dragDistance() const { return m_r - 14; }

    // A point of the unit sphere turned by `rotation` (its matrix), on screen.
    QPointF project(const glm::mat3& rotation, glm::vec3 point) const;
    QPointF markerCentre(glm::vec3 rotationDegrees) const;
    QPointF knobCentre(float rollDegrees) const;
    // What a press at `point` grabs: the marker above the globe and the ring, which meet at
    // radius r − 12 without overlapping.
    Region hit(QPointF point, glm::vec3 rotationDegrees) const;
    // The pointer's angle about the centre, in radians (atan2 in y-down coordinates).
    double pointerAngle(QPointF point) const;
    // The six guide lines turned by the rotation, each split into the segments facing the viewer
    // and those behind.
    std::array<LinePaths, 6> wireframe(glm::vec3 rotationDegrees) const;
    // The crosshair through the marker, as wide and as tall as the globe.
    QPainterPath crosshair(glm::vec3 rotationDegrees) const;

private:
    double m_r;
};

// The yaw stepped by `steps` × 5 degrees and wrapped; pitch and roll stay.
glm::vec3 rotationSphereStep(glm::vec3 rotationDegrees, int steps);
// What assistive technology reads: "Yaw 12 degrees, pitch -6 degrees, roll 0 degrees", each
// angle cut towards zero.
QString rotationSphereValueText(glm::vec3 rotationDegrees);

} // namespace tolvo
