/*
 * Turns pointer, key and accessibility input into device rotations and paints a globe that shows
 * the current one. A press records its place and region, later moves compute from the rotation at
 * the drag's start, and user changes pass through write, which stores the value, asks for a
 * repaint and then calls onChange. Setting a rotation from outside skips onChange, so the owner
 * can pass the document's value back without a loop. Hit testing and painting share m_geometry's
 * coordinates, so pointer positions must go through local first.
 */
#include "inspector/RotationSphere.h"

#include "model/RotationMath.h"
#include "platform/localized/Localized.h"
#include "ui/PanelPainting.h"
#include "ui/PanelText.h"
#include "ui/WindowFocus.h"
#include "ui/WindowTheme.h"

#include <QAccessibleWidget>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>

namespace tolvo {

namespace {

// The sphere reads as one adjustable element: its label, the three angles as its value, and
// increment and decrement actions that turn the yaw.
class RotationSphereAccessible : public QAccessibleWidget {
public:
    explicit RotationSphereAccessible(RotationSphere* sphere) : QAccessibleWidget(sphere, QAccessible::Slider) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return rotationSphereValueText(sphere()->rotation());
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        return QStringList { increaseAction(), decreaseAction() } + QAccessibleWidget::actionNames();
    }

    // Both actions go through stepYaw, so a change made by assistive technology reaches onChange
    // just as an arrow key does.
    void doAction(const QString& name) override
    {
        if (name == increaseAction())
            sphere()->stepYaw(1);
        else if (name == decreaseAction())
            sphere()->stepYaw(-1);
        else
            QAccessibleWidget::doAction(name);
    }

private:
    RotationSphere* sphere() const { return static_cast<RotationSphere*>(widget()); }
};

// The class name is of no use here: without Q_OBJECT the sphere reports its base class's name, so
// the cast has to tell it. Null for other objects lets Qt go on to the next factory.
QAccessibleInterface* rotationSphereAccessibleFactory(const QString&, QObject* object)
{
    if (auto* sphere = dynamic_cast<RotationSphere*>(object))
        return new RotationSphereAccessible(sphere);
    return nullptr;
}

void installRotationSphereAccessibility()
{
    // The static's initializer runs once, with the first sphere made.
    static const bool installed = [] {
        QAccessible::installFactory(rotationSphereAccessibleFactory);
        return true;
    }();
    (void)installed;
}

QRectF circleRect(QPointF centre, double diameter)
{
    return { centre.x() - diameter / 2, centre.y() - diameter / 2, diameter, diameter };
}

} // namespace

RotationSphere::RotationSphere(double diameter, QWidget* parent)
    : QWidget(parent), m_geometry(diameter), m_diameter(diameter)
{
    installRotationSphereAccessibility();
    setAccessibleName(localizedText("Device rotation"));
    // Focus comes by Tab and not by clicking, so a drag does not take it from another widget.
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize RotationSphere::sizeHint() const
{
    const int side = int(std::ceil(m_diameter));
    return { side, side };
}

QPointF RotationSphere::origin() const
{
    // Half the spare space goes on each side: a sphere of 104 in a widget 200 wide and 104 high
    // starts at (48, 0).
    return { (width() - m_diameter) / 2, (height() - m_diameter) / 2 };
}

void RotationSphere::setRotation(glm::vec3 rotationDegrees)
{
    // An unchanged value causes no repaint and no accessibility event, which also ends the echo
    // when onChange leads back here with the value just written.
    if (rotationDegrees == m_rotation)
        return;
    m_rotation = rotationDegrees;
    update();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent change(this, rotationSphereValueText(m_rotation));
        QAccessible::updateAccessibility(&change);
    }
}

void RotationSphere::write(glm::vec3 rotationDegrees)
{
    // Stored before the callback, so code run by onChange already finds the new value in
    // rotation().
    setRotation(rotationDegrees);
    if (onChange)
        onChange(rotationDegrees);
}

void RotationSphere::stepYaw(int steps)
{
    write(rotationSphereStep(m_rotation, steps));
}

// May be called with no drag in progress. The stored starts must go together with the press: one
// left behind would make the next drag jump back to an earlier rotation.
void RotationSphere::endDrag()
{
    m_press.reset();
    m_gesture.reset();
    m_dragging = false;
    m_orbitStart.reset();
    m_rollStart.reset();
}

bool RotationSphere::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        QString tip;
        switch (m_geometry.hit(local(QPointF(help->pos())), m_rotation)) {
        case RotationSphereGeometry::Region::marker:
            tip = localizedText("Drag to turn the device · Double-click to face the camera");
            break;
        case RotationSphereGeometry::Region::ring: tip = localizedText("Drag around the ring to roll"); break;
        default: break;
        }
        // Away from the marker and the ring there is no tip, and one still open from them is taken
        // down.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), plainTooltip(tip), this);
        return true;
    }
    // However the drag ends, nothing of it stays.
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
    case QEvent::UngrabMouse:
    // Disabled, it is sent no more pointer events; enabled, it had none to drag with.
    case QEvent::EnabledChange:
        endDrag();
        break;
    default: break;
    }
    return QWidget::event(event);
}

void RotationSphere::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = local(event->position());
    const RotationSphereGeometry::Region region = m_geometry.hit(at, m_rotation);
    // An ignored press is passed on to the parent widget.
    if (event->button() != Qt::LeftButton || region == RotationSphereGeometry::Region::none) {
        event->ignore();
        return;
    }
    endDrag();
    m_press = Press { at, region };
    m_gesture.emplace();
}

void RotationSphere::mouseMoveEvent(QMouseEvent* event)
{
    // Moves can still arrive after endDrag has cut a drag short, or while another button is held;
    // without a press they do nothing.
    if (!m_press)
        return;
    const QPointF location = local(event->position());
    const QPointF translation = location - m_press->at;
    // A tremble during a click must not turn the device: a move of (0.6, 0.6) is about 0.85 long
    // and is dropped. Once a drag runs the test is skipped, so moving back to the pressed point
    // also brings back the starting rotation.
    if (!m_dragging && std::hypot(translation.x(), translation.y()) < 1)
        return;
    m_dragging = true;
    if (m_press->region == RotationSphereGeometry::Region::ring) {
        const double angle = m_geometry.pointerAngle(location);
        // The angle is taken at the press and not at this first move, so the distance covered
        // before the drag began counts too.
        if (!m_rollStart)
            m_rollStart = std::make_pair(m_rotation, m_geometry.pointerAngle(m_press->at));
        write(rollDegrees(m_rollStart->first, m_rollStart->second, angle));
    } else {
        // The translation is measured from the press, while each write changes m_rotation. Without
        // a kept start, moves to 10 and then 15 would add up to 25 instead of 15.
        if (!m_orbitStart)
            m_orbitStart = m_rotation;
        write(orbitRotationDegrees(*m_orbitStart, translation.x(), translation.y(), m_geometry.dragDistance()));
    }
}

void RotationSphere::mouseReleaseEvent(QMouseEvent*)
{
    endDrag();
}

// Qt sends this in place of the second press, so no drag starts from it.
void RotationSphere::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_geometry.hit(local(event->position()), m_rotation) == RotationSphereGeometry::Region::marker)
        write(glm::vec3(0.0f));
    endDrag();
}

void RotationSphere::keyPressEvent(QKeyEvent* event)
{
    // Arrow keys on the keypad carry this modifier, as do all arrow keys on macOS; it is removed
    // so that they count as unmodified.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        stepYaw(event->key() == Qt::Key_Right ? 1 : -1);
        return;
    }
    // Other keys, and arrows held with a modifier such as Shift, are left to the base class, which
    // lets the parent have them.
    QWidget::keyPressEvent(event);
}

void RotationSphere::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on, painting uses the same coordinates that local gives for the pointer.
    painter.translate(origin());
    if (!isEnabled())
        painter.setOpacity(0.4);
    const ThemeColors& colors = WindowTheme::colors();
    const QPointF centre = m_geometry.centre();

    painter.setPen(QPen(colors.separator, 1));
    painter.setBrush(colors.tertiaryFill);
    const double disk = m_geometry.diskRadius();
    painter.drawEllipse(centre, disk, disk);

    painter.setBrush(Qt::NoBrush);
    const QPen back(withOpacity(colors.label, 0.10), 0.75);
    const QPen front(withOpacity(colors.label, 0.38), 1);
    for (const RotationSphereGeometry::LinePaths& line : m_geometry.wireframe(m_rotation)) {
        painter.strokePath(line.back, back);
        painter.strokePath(line.front, front);
    }
    painter.strokePath(m_geometry.crosshair(m_rotation), QPen(withOpacity(colors.accent, 0.9), 1.5));

    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.accent);
    painter.drawEllipse(circleRect(m_geometry.knobCentre(m_rotation.z), RotationSphereGeometry::knobSize));

    const QPointF marker = m_geometry.markerCentre(m_rotation);
    const bool facing = isOnFrontHemisphere(m_rotation).isFront;
    const double size = RotationSphereGeometry::markerSize;
    // The fill uses the accent brush still set for the knob. Turned to the back, the marker keeps
    // its outlines but loses this fill.
    if (facing)
        painter.drawEllipse(circleRect(marker, size));
    painter.setBrush(Qt::NoBrush);
    // A pen straddles its path. With a marker of 14, the circle of 12 gets an accent stroke from
    // 10 to 14 across, and the white stroke on the circle of 9 covers 8 to 10, so the two meet
    // without overlapping.
    painter.setPen(QPen(colors.accent, 2));
    painter.drawEllipse(circleRect(marker, size - 2)); // 2 pt inside the 14 pt circle
    painter.setPen(QPen(withOpacity(Qt::white, 0.85), 1));
    painter.drawEllipse(circleRect(marker, size - 4 - 1)); // 1 pt inside the circle inset by 2

    if (showsKeyboardFocus(this)) {
        // A corner radius of half the side turns the square ring into a circle around the sphere.
        const double r = m_geometry.radius();
        paintFocusRing(painter, QRectF(0, 0, 2 * r, 2 * r), r);
    }
}

} // namespace tolvo
