/*
 * Shows a device's rotation as a globe with three rings and turns mouse drags and arrow keys into
 * new rotations. The gizmo does not change its own rotation on input: it passes the new value to
 * onChange and redraws once the owner calls setRotation. That leads to rebuild, which derives
 * rings, then arrows, then the hit shapes that serve both as the widget's mask and for finding the
 * axis under the pointer. A press becomes a tap or a drag depending on how far it moves, and
 * during a drag the hit shapes stay as they were until endDrag.
 */
#include "canvas/RotationGizmo.h"

#include "platform/localized/Localized.h"
#include "ui/PanelPainting.h"
#include "ui/ReadoutFormat.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QtMath>

#include <cmath>

namespace tolvo {

namespace {

// The depth at which a ring passes from its front path to its back path: a segment with a mean z
// of -0.2 is still drawn as a solid line, one at -0.5 as a dashed one.
constexpr float gizmoHiddenDepth = -0.35f;
// The disc's shadow reaches this far beyond it.
constexpr qreal discShadowRadius = 6;

QPen ringPen(const QColor& color, qreal width, Qt::PenCapStyle cap, Qt::PenJoinStyle join = Qt::MiterJoin)
{
    QPen pen(color, width, Qt::SolidLine, cap, join);
    pen.setMiterLimit(10);
    return pen;
}

QFont gizmoReadoutFont()
{
    return textStyleFont(TextStyle::caption, QFont::Medium);
}

// The widest angle the readout can show, so it keeps its width while the digits change.
qreal readoutAngleWidth(const QFontMetricsF& metrics)
{
    qreal width = 0;
    for (const QString& sample : readoutWidthSamples(-180, 180, 0, QStringLiteral("°"), currentLocale()))
        width = std::max(width, metrics.horizontalAdvance(sample));
    return width;
}

} // namespace

QRegion regionOfShape(const QPainterPath& shape)
{
    // Scan-converting each outline is several times faster than painting the shape into a bitmap,
    // and the mask is renewed on every pointer event of a drag.
    QRegion region;
    // Each subpath is filled by itself and then united with the rest, so places where subpaths
    // overlap stay covered under either fill rule. Corners are rounded to whole pixels.
    for (const QPolygonF& outline : shape.toSubpathPolygons())
        region += QRegion(outline.toPolygon(), shape.fillRule());
    return region;
}

RotationGizmo::RotationGizmo(QWidget* parent)
    : QWidget(parent)
{
    // The viewport keeps the keyboard: a click leaves the focus where it was, Tab reaches the gizmo.
    setFocusPolicy(Qt::TabFocus);
    // Without tracking, move events come only while a button is down, and rings would not light up
    // under a hovering pointer.
    setMouseTracking(true);
    setToolTip(QString::fromStdString(localized("Click a ring to lock rotation to it · Drag along a ring to turn · Drag inside to orbit")));
    setAccessibleName(QString::fromStdString(localized("Device rotation")));
    m_readoutFade.setDuration(springDurationMs);
    m_readoutFade.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_readoutFade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_readoutOpacity = value.toReal();
        emit appearanceChanged();
    });
    // Needed here because setRotation returns early for the rotation the gizmo starts with, zero,
    // which would leave the rings, hit shapes and mask empty.
    rebuild();
}

void RotationGizmo::setRotation(glm::vec3 rotation)
{
    if (rotation == m_rotation)
        return;
    m_rotation = rotation;
    rebuild();
}

void RotationGizmo::setDiameter(qreal diameter)
{
    // The size is compared as well as the diameter: a new gizmo already holds 120, yet
    // setDiameter(120) must still resize the widget.
    if (diameter == m_diameter && size() == QSize(qCeil(diameter), qCeil(diameter)))
        return;
    m_diameter = diameter;
    resize(qCeil(diameter), qCeil(diameter));
    rebuild();
}

void RotationGizmo::setSelectedAxis(std::optional<RotationAxis> axis)
{
    if (axis == m_selectedAxis)
        return;
    m_selectedAxis = axis;
    // The readout fades in and out; while it fades out it still names the axis it showed.
    if (axis)
        m_readoutAxis = axis;
    const qreal target = axis ? 1 : 0;
    m_readoutFade.stop();
    if (panelAnimationsEnabled() && isVisible()) {
        // Starts from the opacity reached so far, so a selection changed in mid-fade does not make
        // the readout jump.
        m_readoutFade.setStartValue(m_readoutOpacity);
        m_readoutFade.setEndValue(target);
        m_readoutFade.start();
    } else {
        m_readoutOpacity = target;
    }
    emit appearanceChanged();
}

void RotationGizmo::reset()
{
    // A fade left running would overwrite the opacity set below with its next value.
    m_readoutFade.stop();
    m_selectedAxis.reset();
    m_readoutAxis.reset();
    m_readoutOpacity = 0;
    m_hoveredAxis.reset();
    m_grab.reset();
    m_press.reset();
    m_gesture.reset();
    emit appearanceChanged();
}

void RotationGizmo::rebuild()
{
    // The order matters: arrows are computed from the rings, and the hit shapes from both.
    m_rings = viewRings(m_rotation);
    for (RotationAxis axis : allRotationAxes)
        m_arrows[axisIndex(axis)] = arrowPoints(m_rings[axisIndex(axis)], m_diameter);
    // A drag holds the pointer whatever the mask says, so the hit shapes wait for its end.
    if (m_press && m_press->dragging)
        m_hitShapesStale = true;
    else
        renewHitShapes();
    setAccessibleDescription(accessibilityValue(m_rotation));
    emit appearanceChanged();
}

void RotationGizmo::renewHitShapes()
{
    m_hitShapesStale = false;
    m_hitPath = discShape(m_diameter);
    // The ring and arrow shapes lie partly over the disc. Under the default odd-even rule such
    // overlaps could count as outside the path.
    m_hitPath.setFillRule(Qt::WindingFill);
    for (RotationAxis axis : allRotationAxes) {
        const int i = axisIndex(axis);
        m_ringHits[i] = ringHitShape(m_rings[i], m_diameter);
        m_arrowHits[i] = arrowHitShape(m_arrows[i]);
        m_hitPath.addPath(m_ringHits[i]);
        m_hitPath.addPath(m_arrowHits[i]);
    }
    setMask(regionOfShape(m_hitPath));
    emit maskChanged();
}

std::optional<RotationAxis> RotationGizmo::axisAt(QPointF point) const
{
    // Arrows lie above the rings, and later axes above earlier ones.
    for (int i = 2; i >= 0; --i)
        if (m_arrowHits[i].contains(point))
            return static_cast<RotationAxis>(i);
    // The cast back to an axis relies on the enumerator's value being its axisIndex, the slot its
    // shapes were stored in.
    for (int i = 2; i >= 0; --i)
        if (m_ringHits[i].contains(point))
            return static_cast<RotationAxis>(i);
    return std::nullopt;
}

void RotationGizmo::setHoveredAxis(std::optional<RotationAxis> axis)
{
    if (axis == m_hoveredAxis)
        return;
    m_hoveredAxis = axis;
    emit appearanceChanged();
}

void RotationGizmo::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        // Leaves other buttons to the parent widget; during a left drag they do not disturb the
        // press.
        event->ignore();
        return;
    }
    // The axis is fixed at the press, so a drag that wanders over another ring keeps turning about
    // the first.
    m_press = Press { event->position(), axisAt(event->position()) };
    m_gesture.emplace();
    event->accept();
}

void RotationGizmo::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_press) {
        setHoveredAxis(axisAt(event->position()));
        return;
    }
    const QPointF translation = event->position() - m_press->location;
    // A shift of (0.6, 0.6) is about 0.85 points long and still a tap. Once the drag has begun the
    // test is skipped, so returning to the start does not turn it back into a tap.
    if (!m_press->dragging && std::hypot(translation.x(), translation.y()) < 1)
        return;
    m_press->dragging = true;
    // The grab is made once per press, on the first move that counts as a drag. A press on a ring
    // or arrow selects that axis; one on the disc keeps the selected axis, or passes none.
    if (!m_grab || m_grab->origin != m_press->location) {
        std::optional<RotationAxis> axis = m_selectedAxis;
        if (m_press->axis) {
            axis = m_press->axis;
            setSelectedAxis(axis);
        }
        m_grab = makeGrab(axis, m_press->location, m_rotation, m_diameter);
    }
    // The translation is the total since the press and is applied to the rotation stored in the
    // grab, so the moves do not add up on rotations the owner has already written back.
    if (onChange)
        onChange(applyGrab(*m_grab, translation, event->position(), m_diameter));
}

void RotationGizmo::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_press)
        return;
    if (!m_press->dragging) {
        // A tap: a ring or arrow toggles its axis, the disc clears the selection.
        const auto axis = m_press->axis;
        // With yaw selected, a tap on yaw clears the selection and a tap on roll moves it to roll.
        setSelectedAxis(axis && m_selectedAxis != axis ? axis : std::nullopt);
    }
    // Must come before the hover test: it renews hit shapes left stale by the drag, and axisAt
    // reads them.
    endDrag();
    setHoveredAxis(rect().contains(event->position().toPoint()) ? axisAt(event->position()) : std::nullopt);
    emit appearanceChanged();
}

// May be called with no press in progress. The rotation reached stays, since nothing goes back to
// the grab's start.
void RotationGizmo::endDrag()
{
    m_press.reset();
    m_gesture.reset();
    m_grab.reset();
    if (m_hitShapesStale)
        renewHitShapes();
}

bool RotationGizmo::event(QEvent* event)
{
    // Losing the window or being disabled ends the drag as a release would: the release will
    // go elsewhere.
    if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::EnabledChange)
        endDrag();
    return QWidget::event(event);
}

void RotationGizmo::leaveEvent(QEvent*)
{
    // During a press the hover is kept although the pointer may be outside; the release works it
    // out afresh.
    if (!m_press)
        setHoveredAxis(std::nullopt);
}

void RotationGizmo::hideEvent(QHideEvent*)
{
    // A drag whose release never comes ends here.
    endDrag();
    m_hoveredAxis.reset();
}

void RotationGizmo::keyPressEvent(QKeyEvent* event)
{
    int steps = 0;
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Up:
        steps = 1;
        break;
    case Qt::Key_Left:
    case Qt::Key_Down:
        steps = -1;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (onChange)
        onChange(adjustedRotation(m_rotation, m_selectedAxis, steps));
    // Accepted even when there is no onChange, so the arrow keys do not travel on to the parent.
    event->accept();
}

void RotationGizmo::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The ring shows where the keyboard went, not after every click.
    m_showsFocusRing = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason
        || event->reason() == Qt::ShortcutFocusReason;
    emit appearanceChanged();
}

void RotationGizmo::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    m_showsFocusRing = false;
    emit appearanceChanged();
}

const QPixmap& RotationGizmo::discPixmap(qreal devicePixelRatio) const
{
    const qreal side = m_diameter + 2 * discShadowRadius;
    const QSize pixels(qCeil(side * devicePixelRatio), qCeil(side * devicePixelRatio));
    // The cached picture holds for one pixel size and ratio. A diameter of 120 gives a side of 132
    // points, which is 264 pixels at ratio 2.
    if (m_disc.size() == pixels && m_disc.devicePixelRatio() == devicePixelRatio)
        return m_disc;
    m_disc = QPixmap(pixels);
    // Set before the painter opens, so that the drawing below is measured in points.
    m_disc.setDevicePixelRatio(devicePixelRatio);
    m_disc.fill(Qt::transparent);
    QPainter painter(&m_disc);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal R = m_diameter / 2, r = 0.8 * R;
    const QPointF centre(discShadowRadius + R, discShadowRadius + R);
    // The disc's shadow: its own faint fill darkened, fading out over the shadow radius.
    QRadialGradient shadow(centre, r + discShadowRadius);
    // Gradient stops are fractions of the outer radius: for a diameter of 120, r is 48 and the
    // shadow ends at 54, which puts the disc's edge at about 0.89.
    const qreal edge = r / (r + discShadowRadius);
    shadow.setColorAt(0, QColor(0, 0, 0, 10));
    shadow.setColorAt(edge * 0.9, QColor(0, 0, 0, 14));
    shadow.setColorAt(edge, QColor(0, 0, 0, 30));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawEllipse(centre, r + discShadowRadius, r + discShadowRadius);
    painter.setBrush(withOpacity(Qt::white, 0.14));
    painter.setPen(QPen(withOpacity(Qt::white, 0.3), 1));
    painter.drawEllipse(centre, r, r);
    return m_disc;
}

void RotationGizmo::paint(QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The scale to device pixels: the device's pixel ratio, or the transform of a redirected paint.
    const QTransform toDevice = painter.deviceTransform();
    // The root of the determinant gives the scale even under a rotated transform: scaling both
    // axes by 2 gives 4, hence 2.
    const qreal dpr = std::max<qreal>(1, std::sqrt(std::abs(toDevice.m11() * toDevice.m22() - toDevice.m12() * toDevice.m21())));
    // The pixmap carries the shadow's margin, so it starts that far above and to the left of the
    // square.
    painter.drawPixmap(QPointF(-discShadowRadius, -discShadowRadius), discPixmap(dpr));

    painter.setBrush(Qt::NoBrush);
    // Lines at most one device pixel wide take the raster engine's fast path; at higher pixel
    // ratios the thinner line is made as strong as the 0.75-point line would be.
    const qreal globeWidth = std::min(0.75, 1 / std::max<qreal>(dpr, 1));
    // At ratio 1 the line is 0.75 wide with opacity 0.14; at ratio 2 it is 0.5 wide and the
    // opacity rises to 0.21.
    painter.setPen(QPen(withOpacity(Qt::white, 0.14 * 0.75 / globeWidth), globeWidth, Qt::SolidLine, Qt::FlatCap));
    painter.drawPath(globeFrontPath(m_rotation, m_diameter));

    std::array<RingPaths, 3> paths;
    for (RotationAxis axis : allRotationAxes)
        paths[axisIndex(axis)] = ringPaths(m_rings[axisIndex(axis)], gizmoHiddenDepth, m_diameter);

    // The back parts get a pass of their own before the front parts, so that no dashed line
    // crosses over a solid one.
    for (RotationAxis axis : allRotationAxes) {
        const RingStyle style = ringStyle(axis, m_selectedAxis, m_hoveredAxis);
        QPen pen = ringPen(withOpacity(axisColor(axis), style.opacity * 0.35), 1.25, Qt::FlatCap);
        // Dash lengths count in pen widths; dividing by the width makes dashes and gaps 3 points
        // long.
        pen.setDashPattern({ 3 / 1.25, 3 / 1.25 });
        painter.setPen(pen);
        painter.drawPath(paths[axisIndex(axis)].back);
    }

    const auto emphasized = emphasizedAxis(m_selectedAxis, m_hoveredAxis);
    for (RotationAxis axis : paintOrder(emphasized)) {
        const RingStyle style = ringStyle(axis, m_selectedAxis, m_hoveredAxis);
        const QPainterPath& front = paths[axisIndex(axis)].front;
        // The glow goes beneath its own ring's line but over the rings painted earlier, which is
        // why the emphasized ring comes last.
        if (style.glow) {
            painter.setPen(ringPen(withOpacity(axisColor(axis), 0.35), 9, Qt::RoundCap));
            painter.drawPath(front);
        }
        painter.setPen(ringPen(withOpacity(axisColor(axis), style.opacity), style.lineWidth, Qt::RoundCap));
        painter.drawPath(front);
    }

    // Arrows follow once the rings are done, matching axisAt, which tests arrows before rings.
    for (RotationAxis axis : allRotationAxes) {
        const RingStyle style = ringStyle(axis, m_selectedAxis, m_hoveredAxis);
        const QPainterPath arrow = curvedArrowPath(m_arrows[axisIndex(axis)]);
        const bool isEmphasized = emphasized == axis;
        const qreal width = isEmphasized ? 4 : 3.25;
        // The arrow's shadow: a darker, wider stroke beneath it.
        painter.setPen(ringPen(QColor(0, 0, 0, 40), width + 3, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(arrow);
        if (isEmphasized) {
            painter.setPen(ringPen(withOpacity(axisColor(axis), 0.4), 10, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPath(arrow);
        }
        painter.setPen(ringPen(withOpacity(axisColor(axis), style.opacity), width, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(arrow);
    }

    if (hasFocus() && m_showsFocusRing) {
        // Five points outside the rings: for a diameter of 120 the radius is 48 + 5 = 53.
        const qreal R = m_diameter / 2, r = 0.8 * R + 5;
        painter.setPen(QPen(WindowTheme::colors().focusRing, 2.5));
        painter.drawEllipse(QPointF(R, R), r, r);
    }
    painter.restore();
}

QRectF RotationGizmo::readoutRect() const
{
    // An empty rectangle stands for a hidden readout; paintReadout and paintedBounds both rely on
    // it.
    if (!m_readoutAxis || m_readoutOpacity <= 0)
        return {};
    const QFontMetricsF metrics(gizmoReadoutFont());
    // From left to right: padding, dot, gap, title, gap, angle, padding. paintReadout steps
    // through the same numbers, so the two must change together.
    const qreal width = 8 + 7 + 5 + metrics.horizontalAdvance(axisTitle(*m_readoutAxis)) + 5 + readoutAngleWidth(metrics) + 8;
    const qreal height = std::ceil(metrics.height()) + 8;
    // The bottom edge is fixed 28 points below the square, at 148 for a diameter of 120; a taller
    // font grows the capsule upwards.
    return { m_diameter / 2 - width / 2, m_diameter + 28 - height, width, height };
}

QRectF RotationGizmo::paintedBounds() const
{
    // Shadows and glows reach a few points past the square; the readout hangs below it.
    const QRectF square(-8, -8, m_diameter + 16, m_diameter + 16);
    const QRectF readout = readoutRect();
    return readout.isEmpty() ? square : square.united(readout.adjusted(-2, -2, 2, 3));
}

void RotationGizmo::paintReadout(QPainter& painter) const
{
    const QRectF box = readoutRect();
    if (box.isEmpty())
        return;
    const RotationAxis axis = *m_readoutAxis;
    const ThemeColors& colors = WindowTheme::colors();
    painter.save();
    // Multiplied with the painter's own opacity, so a fade set by the caller still counts.
    painter.setOpacity(painter.opacity() * m_readoutOpacity);
    painter.setRenderHint(QPainter::Antialiasing);
    paintMaterialCapsule(painter, box);
    const QFont font = gizmoReadoutFont();
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    qreal x = box.left() + 8;
    painter.setPen(Qt::NoPen);
    painter.setBrush(axisColor(axis));
    painter.drawEllipse(QRectF(x, box.center().y() - 3.5, 7, 7));
    x += 7 + 5;
    const QString title = axisTitle(axis);
    const qreal titleWidth = metrics.horizontalAdvance(title);
    painter.setPen(colors.label);
    painter.drawText(QRectF(x, box.top(), titleWidth + 1, box.height()), Qt::AlignLeft | Qt::AlignVCenter, title);
    x += titleWidth + 5;
    painter.setPen(colors.secondaryLabel);
    // The angle is aligned right in a space measured for the widest sample, so its right edge
    // stays put as digits come and go.
    painter.drawText(QRectF(x, box.top(), box.right() - 8 - x, box.height()), Qt::AlignRight | Qt::AlignVCenter,
        angleText(m_rotation[axisIndex(axis)]));
    painter.restore();
}

} // namespace tolvo
