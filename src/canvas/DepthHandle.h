#pragma once

#include "ui/PointerGesture.h"

#include <QPainterPath>
#include <QWidget>

#include <functional>
#include <optional>

namespace tolvo {

// The slim vertical slider beside the rotation gizmo that moves a device toward the camera or
// away from it: its depth, in [−3, 5]. Up brings the device closer, down pushes it back, a
// double click puts it back at 0. The widget takes input only on its capsule (a mask); the
// overlay paints it through `paint` and `paintReadout`. It edits the depth through `onChange`.
class DepthHandle : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal trackWidth = 22;
    static constexpr qreal knobSize = 18;

    // Pure pieces, for a track `height` points tall.
    static qreal knobTop(float depth, qreal height);
    static qreal zeroMarkTop(qreal height);
    // The depth a drag `dy` points down from a start at `startDepth` sets, clamped to [−3, 5].
    static float draggedDepth(float startDepth, qreal dy);
    // A tenth per step, clamped to [−3, 5].
    static float adjustedDepth(float depth, int steps);
    // Two decimals in the user's locale.
    static QString depthText(float depth);

    explicit DepthHandle(QWidget* parent = nullptr);

    // The depth shown; the model's value, set by the owner.
    void setDepth(float depth);
    float depth() const { return m_depth; }
    void setTrackHeight(qreal height);
    qreal trackHeight() const { return m_height; }
    bool isDragging() const { return m_dragStart.has_value(); }
    bool isHovered() const { return m_hovered; }
    void reset();

    void paint(QPainter& painter) const;
    // The value beside the knob while dragging (own coordinates, right of the track).
    void paintReadout(QPainter& painter) const;
    QRectF readoutRect() const;
    // Everything `paint` and `paintReadout` may touch, in the handle's own coordinates.
    QRectF paintedBounds() const;

    std::function<void(float)> onChange;

signals:
    void appearanceChanged();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct DragStart {
        float depth;
        QPointF origin; // global
    };
    void setHovered(bool hovered);
    QPainterPath capsule() const;

    float m_depth = 0;
    qreal m_height = 72;
    std::optional<QPointF> m_pressGlobal;
    std::optional<PointerGesture> m_gesture;
    std::optional<DragStart> m_dragStart;
    bool m_hovered = false;
    bool m_showsFocusRing = false;
};

} // namespace tolvo
