/*
 * Maps a rotation in degrees to what a globe control shows, and maps pointer positions back to
 * regions and angles. Every position is an offset from the centre (m_r, m_r), with globe points
 * scaled by globeRadius(). project() and wireframe() flip y because the sphere's y points up,
 * while hit() and crosshair() both start from markerCentre(), so the drawn lines and the press
 * target agree.
 */
#include "inspector/RotationSphereGeometry.h"

#include "canvas/RotationGizmo.h"
#include "model/RotationMath.h"
#include "model/SphereGuideLines.h"
#include "platform/localized/Localized.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tolvo {

QPointF RotationSphereGeometry::project(const glm::mat3& rotation, glm::vec3 point) const
{
    const glm::vec3 q = rotation * point;
    const double g = globeRadius();
    // Drops q.z, so near and far points with the same x and y land on the same spot.
    return { m_r + g * q.x, m_r - g * q.y };
}

QPointF RotationSphereGeometry::markerCentre(glm::vec3 rotationDegrees) const
{
    const FrontDirection front = isOnFrontHemisphere(rotationDegrees);
    const double g = globeRadius();
    // front.y is added, unlike q.y in project(), so FrontDirection must already measure y
    // downwards.
    return { m_r + g * front.x, m_r + g * front.y };
}

QPointF RotationSphereGeometry::knobCentre(float rollDegrees) const
{
    // Roll 0 sits at the top and positive roll moves anticlockwise: with m_r 50 the radius is 45,
    // so roll 0 gives (50, 5) and roll 90 gives (5, 50).
    const double angle = (-90.0 - double(rollDegrees)) * std::numbers::pi / 180.0;
    const double radius = m_r - 5;
    return { m_r + radius * std::cos(angle), m_r + radius * std::sin(angle) };
}

RotationSphereGeometry::Region RotationSphereGeometry::hit(QPointF point, glm::vec3 rotationDegrees) const
{
    const QPointF toMarker = point - markerCentre(rotationDegrees);
    if (std::hypot(toMarker.x(), toMarker.y()) <= markerHitRadius)
        return Region::marker;
    const double distance = std::hypot(point.x() - m_r, point.y() - m_r);
    // With m_r 50, distance 38 is still globe, 38.5 is ring and 50.5 is none.
    if (distance <= m_r - ringWidth)
        return Region::globe;
    if (distance <= m_r)
        return Region::ring;
    return Region::none;
}

double RotationSphereGeometry::pointerAngle(QPointF point) const
{
    return std::atan2(point.y() - m_r, point.x() - m_r);
}

std::array<RotationSphereGeometry::LinePaths, 6> RotationSphereGeometry::wireframe(glm::vec3 rotationDegrees) const
{
    const glm::mat3 m = rotationMatrix(rotationDegrees);
    std::array<LinePaths, 6> paths;
    // Filled without a bounds check, so a guide line may hold at most 65 points.
    std::array<glm::vec3, 65> turned;
    const auto& lines = sphereGuideLines();
    const double g = globeRadius();
    const auto toScreen = [this, g](glm::vec3 q) { return QPointF(m_r + g * q.x, m_r - g * q.y); };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::transform(lines[i].begin(), lines[i].end(), turned.begin(), [&](glm::vec3 p) { return m * p; });
        RotationGizmo::RingPaths split = RotationGizmo::ringPaths(turned, 0, toScreen);
        paths[i] = { std::move(split.front), std::move(split.back) };
    }
    return paths;
}

QPainterPath RotationSphereGeometry::crosshair(glm::vec3 rotationDegrees) const
{
    const QPointF marker = markerCentre(rotationDegrees);
    const double g = globeRadius();
    QPainterPath path;
    path.moveTo(m_r - g, marker.y());
    path.lineTo(m_r + g, marker.y());
    path.moveTo(marker.x(), m_r - g);
    path.lineTo(marker.x(), m_r + g);
    return path;
}

glm::vec3 rotationSphereStep(glm::vec3 rotationDegrees, int steps)
{
    return { rotationDegrees.x, wrapDegrees(rotationDegrees.y + 5.0f * float(steps)), rotationDegrees.z };
}

QString rotationSphereValueText(glm::vec3 rotationDegrees)
{
    // The document's angles are finite; anything else reads as 0 rather than overflowing.
    const auto whole = [](float angle) -> std::int64_t {
        // Truncation makes -6.7 read as -6, and the clamp stays well within the int64 range, where
        // the cast is defined.
        return std::isfinite(angle) ? std::int64_t(std::clamp(std::trunc(double(angle)), -1e15, 1e15)) : 0;
    };
    return QString::fromStdString(localized("Yaw %lld degrees, pitch %lld degrees, roll %lld degrees",
        whole(rotationDegrees.y), whole(rotationDegrees.x), whole(rotationDegrees.z)));
}

} // namespace tolvo
