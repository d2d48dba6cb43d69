/*
 * Turns a rotation into the rings, arrows, hit shapes and texts of a three-axis gizmo, and turns
 * pointer drags back into a rotation. Points start on a unit sphere, are turned by the rotation
 * matrix into view space, where larger z is nearer the viewer, and are then flattened by
 * screenPoint into a square of the given diameter. A drag takes two steps: makeGrab fixes the mode
 * and start rotation at the press, and applyGrab derives each new rotation from that grab. Nothing
 * is kept between calls, so painting and hit testing agree only when given the same rotation and
 * diameter.
 */
#include "canvas/RotationGizmo.h"

#include "model/SphereGuideLines.h"
#include "platform/localized/Localized.h"

#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tolvo {

namespace {

// Ring points behind this depth are hidden: dashed when painted, and they take no pointer.
constexpr float geometryHiddenDepth = -0.35f;
// One full turn in index steps: arrowPoints wraps its indices at this count, so the rings must be
// built with the same number.
constexpr int ringSegments = 72;

// The rings take 80% of the half size: a diameter of 100 gives a radius of 40 and leaves 10 on
// each side for wide strokes and arrow heads.
qreal ringRadius(qreal diameter)
{
    return 0.8 * diameter / 2;
}

QLocale numberLocale()
{
    QLocale locale = currentLocale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

// Turns a line into the area its stroke would cover, so that a thin curve can be hit within a
// tolerance. The miter limit matters only for miter joins.
QPainterPath strokedShape(const QPainterPath& path, qreal width, Qt::PenCapStyle cap, Qt::PenJoinStyle join)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(join);
    stroker.setMiterLimit(10);
    QPainterPath shape = stroker.createStroke(path);
    // A stroke outline can overlap itself; with the default odd-even rule the overlaps would count
    // as holes and miss the pointer.
    shape.setFillRule(Qt::WindingFill);
    return shape;
}

} // namespace

QString RotationGizmo::axisTitle(RotationAxis axis)
{
    switch (axis) {
    case RotationAxis::pitch:
        return QString::fromStdString(localized("Pitch"));
    case RotationAxis::yaw:
        return QString::fromStdString(localized("Yaw"));
    case RotationAxis::roll:
        break;
    }
    return QString::fromStdString(localized("Roll"));
}

QColor RotationGizmo::axisColor(RotationAxis axis)
{
    switch (axis) {
    case RotationAxis::pitch:
        return QColor::fromRgbF(0.93f, 0.33f, 0.30f);
    case RotationAxis::yaw:
        return QColor::fromRgbF(0.36f, 0.78f, 0.38f);
    case RotationAxis::roll:
        break;
    }
    return QColor::fromRgbF(0.25f, 0.52f, 0.98f);
}

// A selection wins over hovering, so moving the pointer across other rings does not change the
// emphasis while an axis is selected.
std::optional<RotationAxis> RotationGizmo::emphasizedAxis(std::optional<RotationAxis> selected, std::optional<RotationAxis> hovered)
{
    return selected ? selected : hovered;
}

RotationGizmo::RingStyle RotationGizmo::ringStyle(RotationAxis axis, std::optional<RotationAxis> selected, std::optional<RotationAxis> hovered)
{
    const auto emphasized = emphasizedAxis(selected, hovered);
    if (!emphasized)
        return { 2, 0.9, false };
    if (*emphasized == axis)
        return { 3.5, 1.0, true };
    return { 1.5, selected ? 0.25 : 0.6, false };
}

// The emphasized ring moves to the end, so it is painted over the others. The partition is stable,
// so the other two keep their order: with yaw emphasized the result is roll, pitch, yaw.
std::array<RotationAxis, 3> RotationGizmo::paintOrder(std::optional<RotationAxis> emphasized)
{
    std::array<RotationAxis, 3> order { RotationAxis::roll, RotationAxis::yaw, RotationAxis::pitch };
    if (emphasized)
        std::stable_partition(order.begin(), order.end(), [&](RotationAxis axis) { return axis != *emphasized; });
    return order;
}

// Drops z, so there is no perspective, and flips y because view space points up while the screen
// points down. With a diameter of 100, the view point (0, 1, 0) lands at (50, 10).
QPointF RotationGizmo::screenPoint(glm::vec3 viewPoint, qreal diameter)
{
    const qreal R = diameter / 2, r = ringRadius(diameter);
    return { R + r * viewPoint.x, R - r * viewPoint.y };
}

RotationGizmo::ViewRings RotationGizmo::viewRings(glm::vec3 rotation)
{
    const glm::mat3 m = rotationMatrix(rotation);
    ViewRings rings;
    for (RotationAxis axis : allRotationAxes) {
        std::vector<glm::vec3> points = ringPoints(axis, ringSegments);
        for (glm::vec3& p : points)
            p = m * p;
        // Stored by axisIndex and not in loop order, so readers must look a ring up by the same
        // index.
        rings[axisIndex(axis)] = std::move(points);
    }
    return rings;
}

RotationGizmo::RingPaths RotationGizmo::ringPaths(std::span<const glm::vec3> viewPoints, float threshold, qreal diameter)
{
    return ringPaths(viewPoints, threshold, [diameter](glm::vec3 p) { return screenPoint(p, diameter); });
}

RotationGizmo::RingPaths RotationGizmo::ringPaths(std::span<const glm::vec3> viewPoints, float threshold,
    const std::function<QPointF(glm::vec3)>& project)
{
    RingPaths paths;
    // Remembers which path took the last segment. It starts null, so the first segment begins with
    // a moveTo.
    const QPainterPath* previous = nullptr;
    for (std::size_t i = 1; i < viewPoints.size(); ++i) {
        const glm::vec3 a = viewPoints[i - 1], b = viewPoints[i];
        QPainterPath& path = (a.z + b.z) * 0.5f >= threshold ? paths.front : paths.back;
        // A run of segments on the same side is one line, so dashes and caps run along it.
        if (previous != &path)
            path.moveTo(project(a));
        path.lineTo(project(b));
        previous = &path;
    }
    return paths;
}

QPainterPath RotationGizmo::globeFrontPath(glm::vec3 rotation, qreal diameter)
{
    const glm::mat3 m = rotationMatrix(rotation);
    QPainterPath globe;
    // Each guide line must have exactly 65 points: a longer one would write past this buffer, and
    // a shorter one would leave points of the previous line in the path.
    std::array<glm::vec3, 65> turned;
    for (const SphereGuideLine& line : sphereGuideLines()) {
        std::transform(line.begin(), line.end(), turned.begin(), [&](glm::vec3 p) { return m * p; });
        globe.addPath(ringPaths(turned, 0, diameter).front);
    }
    return globe;
}

// An empty entry lifts the pen, so the line breaks there instead of bridging the gap. A single
// point between two gaps adds only a moveTo and no line.
QPainterPath RotationGizmo::polylinePath(std::span<const std::optional<QPointF>> points)
{
    QPainterPath path;
    bool penDown = false;
    for (const auto& point : points) {
        if (!point) {
            penDown = false;
            continue;
        }
        if (penDown)
            path.lineTo(*point);
        else
            path.moveTo(*point);
        penDown = true;
    }
    return path;
}

// Draws the polyline with an open head at both ends, each aimed along the end segment. Fewer than
// two points have no direction and give an empty path.
QPainterPath RotationGizmo::curvedArrowPath(std::span<const QPointF> points)
{
    QPainterPath path;
    if (points.size() < 2)
        return path;
    path.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    const auto head = [&path](QPointF tip, QPointF from) {
        const QPointF delta = tip - from;
        const qreal d = std::hypot(delta.x(), delta.y());
        // Ends this close together give no dependable direction, and equal ones would divide by
        // zero, so the head is left out.
        if (d <= 0.5)
            return;
        // The head is 7 long and 4.2 to each side. For a tip at (10, 0) coming from (0, 0), the
        // barbs end at (3, -4.2) and (3, 4.2).
        const QPointF u = delta / d * 7;
        const QPointF base = tip - u;
        const QPointF side = QPointF(u.y(), -u.x()) * 0.6;
        path.moveTo(tip);
        path.lineTo(base + side);
        path.moveTo(tip);
        path.lineTo(base - side);
    };
    head(points.back(), points[points.size() - 2]);
    head(points.front(), points[1]);
    return path;
}

// Takes the ring point nearest the viewer with six neighbours on each side: 13 points, or twelve
// of the ring's 72 segments. Points past ringSegments are cut off first, so that a repeated
// closing point would not upset the wrap-around.
std::vector<QPointF> RotationGizmo::arrowPoints(std::span<const glm::vec3> viewRing, qreal diameter)
{
    const std::span<const glm::vec3> circle = viewRing.first(std::min<std::size_t>(viewRing.size(), ringSegments));
    if (circle.empty())
        return {};
    const int count = static_cast<int>(circle.size());
    const int c = frontMostIndex(circle);
    std::vector<QPointF> points;
    points.reserve(13);
    // The remainder of a negative number is negative in C++, so count is added before the second
    // one: with c = 2 and k = -6, -4 becomes 68 of 72.
    for (int k = -6; k <= 6; ++k)
        points.push_back(screenPoint(circle[((c + k) % count + count) % count], diameter));
    return points;
}

// Leaves out hidden points, so the far part of a ring cannot be grabbed through the near part.
// Depth is tested per point here, not per segment as in ringPaths.
QPainterPath RotationGizmo::ringHitShape(std::span<const glm::vec3> viewRing, qreal diameter)
{
    std::vector<std::optional<QPointF>> points;
    points.reserve(viewRing.size());
    for (const glm::vec3& p : viewRing)
        points.push_back(p.z < geometryHiddenDepth ? std::nullopt : std::optional(screenPoint(p, diameter)));
    return strokedShape(polylinePath(points), 12, Qt::RoundCap, Qt::MiterJoin);
}

// Wider than the 12 of the rings, which gives the arrow a larger target.
QPainterPath RotationGizmo::arrowHitShape(std::span<const QPointF> arrow)
{
    return strokedShape(curvedArrowPath(arrow), 18, Qt::RoundCap, Qt::RoundJoin);
}

QPainterPath RotationGizmo::discShape(qreal diameter)
{
    const qreal R = diameter / 2, r = ringRadius(diameter);
    QPainterPath path;
    path.addEllipse(QRectF(R - r, R - r, 2 * r, 2 * r));
    return path;
}

// Chooses how the drag will be read. Without an axis it orbits freely. A ring seen nearly face on
// becomes a dial turned around its centre, while a ring seen more from the side follows the
// pointer along its tangent.
RotationGizmo::Grab RotationGizmo::makeGrab(std::optional<RotationAxis> axis, QPointF start, glm::vec3 rotation, qreal diameter)
{
    if (!axis)
        return { rotation, std::nullopt, Orbit {}, start };
    const qreal R = diameter / 2;
    const glm::mat3 m = rotationMatrix(rotation);
    const glm::vec3 t = m * axisUnitVector(*axis);
    // t is the turned axis, so t.z is the cosine of its angle to the line of sight: above 0.75
    // means within about 41 degrees. The dial's sign flips when the axis points away from the
    // viewer, since the same turn then looks reversed.
    if (std::abs(t.z) > 0.75f) {
        const double startAngle = std::atan2(start.y() - R, start.x() - R);
        return { rotation, axis, Dial { startAngle, t.z >= 0 ? 1.0f : -1.0f }, start };
    }
    std::vector<glm::vec3> points = ringPoints(*axis, ringSegments);
    for (glm::vec3& p : points)
        p = m * p;
    std::optional<glm::vec3> nearest;
    int visibleCount = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    // Finds the visible ring point closest to the press on screen; the first one wins a tie.
    for (const glm::vec3& p : points) {
        if (p.z < geometryHiddenDepth)
            continue;
        ++visibleCount;
        const QPointF delta = screenPoint(p, diameter) - start;
        const double distance = std::hypot(delta.x(), delta.y());
        if (distance < bestDistance) {
            bestDistance = distance;
            nearest = p;
        }
    }
    // With no visible point nearest is empty, so the frontmost point of the ring takes its place.
    const glm::vec3 p = visibleCount == 0 ? points[frontMostIndex(points)] : *nearest;
    // The cross product is the way p moves under a positive turn about t; y is negated for the
    // screen. With t = (0, 1, 0) and p = (0, 0, 1) it is (1, 0, 0), so dragging right turns
    // positively.
    const glm::vec3 c = glm::cross(t, p);
    const double x = c.x, y = -static_cast<double>(c.y);
    const double length = std::hypot(x, y);
    // When p moves almost straight along the line of sight there is no usable screen direction, so
    // rightwards is taken instead of dividing by a length near zero.
    const QPointF direction = length > 0.001 ? QPointF(x / length, y / length) : QPointF(1, 0);
    return { rotation, axis, Tangent { direction }, start };
}

// Works from the rotation at the press, so translation must be the whole movement since then, not
// the step since the last event; rounding errors do not add up. Only the dial uses location.
glm::vec3 RotationGizmo::applyGrab(const Grab& grab, QPointF translation, QPointF location, qreal diameter)
{
    if (std::holds_alternative<Orbit>(grab.mode) || !grab.axis)
        return orbitRotationDegrees(grab.start, translation.x(), translation.y(), 120);
    if (const auto* tangent = std::get_if<Tangent>(&grab.mode)) {
        // Only the part of the movement along the tangent counts: 40 points along it turn by 30
        // degrees, and movement across it does nothing.
        const float along = static_cast<float>(translation.x() * tangent->direction.x() + translation.y() * tangent->direction.y());
        return rotateAboutLocalAxis(*grab.axis, grab.start, along * 90.0f / 120.0f);
    }
    const Dial& dial = std::get<Dial>(grab.mode);
    const qreal R = diameter / 2;
    const double a = std::atan2(location.y() - R, location.x() - R);
    // Screen angles grow clockwise because y points down, hence the minus: moving from the right
    // of the centre to the top gives +90 degrees before the sign. The difference jumps by a full
    // turn where atan2 wraps, at the left of the centre.
    const float angle = dial.sign * static_cast<float>((a - dial.startAngle) * -180 / 3.141592653589793);
    return rotateAboutLocalAxis(*grab.axis, grab.start, angle);
}

// Rounds halves away from zero, so -12.5 reads -13. The integer cast also drops the minus sign
// that -0.4 would keep as a rounded float.
QString RotationGizmo::angleText(float degrees)
{
    return numberLocale().toString(static_cast<qlonglong>(std::round(degrees))) + QStringLiteral("°");
}

// The text names yaw first, while the vector holds pitch, yaw, roll as x, y, z, hence the swapped
// arguments. Fractions are cut towards zero.
QString RotationGizmo::accessibilityValue(glm::vec3 rotation)
{
    const auto truncated = [](float value) { return static_cast<long long>(value); };
    return QString::fromStdString(localized("Yaw %lld degrees, pitch %lld degrees, roll %lld degrees",
        truncated(rotation.y), truncated(rotation.x), truncated(rotation.z)));
}

// Moves one angle by 5 degrees a step, backwards for negative steps, and takes yaw when no axis is
// selected. It changes the component directly instead of turning about a local axis as a drag
// does.
glm::vec3 RotationGizmo::adjustedRotation(glm::vec3 rotation, std::optional<RotationAxis> selected, int steps)
{
    const int index = axisIndex(selected.value_or(RotationAxis::yaw));
    rotation[index] = wrapDegrees(rotation[index] + 5.0f * static_cast<float>(steps));
    return rotation;
}

} // namespace tolvo
