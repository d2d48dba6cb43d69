#pragma once

#include "model/RotationMath.h"
#include "ui/PointerGesture.h"

#include <QColor>
#include <QPainterPath>
#include <QPixmap>
#include <QRegion>
#include <QVariantAnimation>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace tolvo {

// The round control laid over a selected device to turn it: a shaded disc with a wire globe and
// one coloured ring per axis, turning with the device. A click on a ring locks rotation to its
// axis, a drag along a ring turns about that axis, a drag inside the disc orbits freely. The
// widget takes input only on its hit shapes (a mask renewed with the rotation), so clicks beside
// the rings reach the layer below; the overlay paints it through `paint` and `paintReadout`.
// It edits a rotation through `onChange` and knows nothing of documents.
// The pixels a shape covers (each subpath filled by the shape's rule), for a widget's mask.
QRegion regionOfShape(const QPainterPath& shape);

class RotationGizmo : public QWidget {
    Q_OBJECT

public:
    struct RingStyle {
        qreal lineWidth;
        qreal opacity;
        bool glow;
        friend bool operator==(const RingStyle&, const RingStyle&) = default;
    };
    // How pointer motion becomes an angle.
    struct Tangent {
        QPointF direction; // unit screen direction along which the ring runs under the pointer
    };
    struct Dial {
        double startAngle; // radians around the centre, screen y down
        float sign;
    };
    struct Orbit { };
    using GrabMode = std::variant<Tangent, Dial, Orbit>;
    struct Grab {
        glm::vec3 start;
        std::optional<RotationAxis> axis;
        GrabMode mode;
        QPointF origin;
    };
    struct RingPaths {
        QPainterPath front;
        QPainterPath back;
    };
    using ViewRings = std::array<std::vector<glm::vec3>, 3>;

    // Pure pieces, in the gizmo's square of side `diameter` (centre (R, R), ring radius 0.8 R).
    static QString axisTitle(RotationAxis axis);
    static QColor axisColor(RotationAxis axis);
    static std::optional<RotationAxis> emphasizedAxis(std::optional<RotationAxis> selected, std::optional<RotationAxis> hovered);
    static RingStyle ringStyle(RotationAxis axis, std::optional<RotationAxis> selected, std::optional<RotationAxis> hovered);
    // The order rings are painted in: roll, yaw, pitch with the emphasized one moved last.
    static std::array<RotationAxis, 3> paintOrder(std::optional<RotationAxis> emphasized);
    static QPointF screenPoint(glm::vec3 viewPoint, qreal diameter);
    // The three rings (pitch, yaw, roll) of 73 view-space points each, turned by `rotation`.
    static ViewRings viewRings(glm::vec3 rotation);
    // Each segment goes to the front path when its mean z reaches `threshold`, else to the back;
    // consecutive segments on one side form one subpath.
    static RingPaths ringPaths(std::span<const glm::vec3> viewPoints, float threshold, qreal diameter);
    // The same split with any projection to the screen (the inspector's sphere has its own).
    static RingPaths ringPaths(std::span<const glm::vec3> viewPoints, float threshold,
        const std::function<QPointF(glm::vec3)>& project);
    // The halves of the wire globe that face the viewer.
    static QPainterPath globeFrontPath(glm::vec3 rotation, qreal diameter);
    // Absent points lift the pen.
    static QPainterPath polylinePath(std::span<const std::optional<QPointF>> points);
    // A line through the points with an open arrowhead at both ends.
    static QPainterPath curvedArrowPath(std::span<const QPointF> points);
    // The 13 screen points of a ring's curved arrow, centred on its front-most point.
    static std::vector<QPointF> arrowPoints(std::span<const glm::vec3> viewRing, qreal diameter);
    // Where a ring takes the pointer: its visible part stroked 12 points wide.
    static QPainterPath ringHitShape(std::span<const glm::vec3> viewRing, qreal diameter);
    static QPainterPath arrowHitShape(std::span<const QPointF> arrow);
    static QPainterPath discShape(qreal diameter);
    static Grab makeGrab(std::optional<RotationAxis> axis, QPointF start, glm::vec3 rotation, qreal diameter);
    // The rotation for a drag at `location`, `translation` from its start; always from the grab's start.
    static glm::vec3 applyGrab(const Grab& grab, QPointF translation, QPointF location, qreal diameter);
    // An angle rounded half away from zero, with the degree sign.
    static QString angleText(float degrees);
    static QString accessibilityValue(glm::vec3 rotation);
    // Five degrees per step on the selected axis, else on yaw, wrapped.
    static glm::vec3 adjustedRotation(glm::vec3 rotation, std::optional<RotationAxis> selected, int steps);

    explicit RotationGizmo(QWidget* parent = nullptr);

    // The rotation shown; the model's value, set by the owner.
    void setRotation(glm::vec3 rotation);
    glm::vec3 rotation() const { return m_rotation; }
    void setDiameter(qreal diameter);
    qreal diameter() const { return m_diameter; }
    // Forgets selection, hover and drag: the gizmo now shows another device.
    void reset();

    std::optional<RotationAxis> selectedAxis() const { return m_selectedAxis; }
    std::optional<RotationAxis> hoveredAxis() const { return m_hoveredAxis; }
    const std::optional<Grab>& grab() const { return m_grab; }
    // The axis whose arrow or ring lies under `point`, topmost first; none on the disc or outside.
    std::optional<RotationAxis> axisAt(QPointF point) const;
    const QPainterPath& hitPath() const { return m_hitPath; }

    // Paints the square in the gizmo's own coordinates.
    void paint(QPainter& painter) const;
    // The capsule naming the selected axis, hanging below the square (own coordinates).
    void paintReadout(QPainter& painter) const;
    QRectF readoutRect() const;
    // Everything `paint` and `paintReadout` may touch, in the gizmo's own coordinates.
    QRectF paintedBounds() const;

    // Each rotation the user makes; the owner writes it where it may (or nowhere).
    std::function<void(glm::vec3)> onChange;

signals:
    // Anything the picture shows changed (selection, hover, focus, rotation, size).
    void appearanceChanged();
    // The hit shapes, and with them the mask, were renewed.
    void maskChanged();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuild();
    void renewHitShapes();
    void setSelectedAxis(std::optional<RotationAxis> axis);
    void setHoveredAxis(std::optional<RotationAxis> axis);
    void endDrag();
    const QPixmap& discPixmap(qreal devicePixelRatio) const;

    glm::vec3 m_rotation { 0.0f };
    qreal m_diameter = 120;
    std::optional<RotationAxis> m_selectedAxis;
    std::optional<RotationAxis> m_hoveredAxis;
    std::optional<Grab> m_grab;
    // The readout's axis and opacity, which outlive the selection while it fades out.
    std::optional<RotationAxis> m_readoutAxis;
    qreal m_readoutOpacity = 0;
    QVariantAnimation m_readoutFade;

    // The press in progress: where it began and what it began on.
    struct Press {
        QPointF location;
        std::optional<RotationAxis> axis;
        bool dragging = false;
    };
    std::optional<Press> m_press;
    std::optional<PointerGesture> m_gesture;

    ViewRings m_rings;
    std::array<std::vector<QPointF>, 3> m_arrows;
    std::array<QPainterPath, 3> m_ringHits;
    std::array<QPainterPath, 3> m_arrowHits;
    QPainterPath m_hitPath;
    bool m_hitShapesStale = false;
    mutable QPixmap m_disc; // the disc and its shadow, drawn once per size
    bool m_showsFocusRing = false;
};

} // namespace tolvo
