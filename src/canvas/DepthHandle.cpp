/*
 * Runs a vertical slider for a depth between -3 and 5, with a readout beside the knob during a
 * drag. Drags, arrow keys and double clicks do not change m_depth themselves: they pass a proposed
 * value to onChange, and the knob moves once setDepth() is called. paint() and paintReadout() draw
 * with a painter handed in by their caller, and appearanceChanged() tells that their result may
 * differ.
 */
#include "canvas/DepthHandle.h"

#include "canvas/RotationGizmo.h"
#include "platform/localized/Localized.h"
#include "ui/PanelPainting.h"
#include "ui/ReadoutFormat.h"
#include "ui/SymbolIcon.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace tolvo {

namespace {

// Larger depths are closer, so the nearest one is the upper bound.
constexpr float nearest = 5;
constexpr float farthest = -3;

float clampDepth(float depth)
{
    return std::min(nearest, std::max(farthest, depth));
}

QFont depthReadoutFont()
{
    return textStyleFont(TextStyle::caption, QFont::Medium);
}

} // namespace

// Maps the range of 8 onto the knob's travel, upside down: depth 5 gives 0, the top, depth -3 the
// full travel, and depth 0 gives 1 - 3 / 8 = 0.625 of it.
qreal DepthHandle::knobTop(float depth, qreal height)
{
    const qreal travel = height - knobSize;
    return travel * (1 + static_cast<double>((depth + 3) * -0.125f));
}

// 0.625 is the share of the travel that knobTop() gives for depth 0, and 0.75 is half the mark's
// height of 1.5, so the mark's middle lies 9 below the top of a knob at zero. A change to the
// range in knobTop() has to be made here too.
qreal DepthHandle::zeroMarkTop(qreal height)
{
    return 0.625 * (height - knobSize) + 9 - 0.75;
}

// Upward movement is negative in Qt, so it raises the depth: 50 up from 0 gives 1.5. The rate does
// not depend on the track's height.
float DepthHandle::draggedDepth(float startDepth, qreal dy)
{
    return clampDepth(startDepth + static_cast<float>(dy) * -0.03f);
}

// One step is 0.1 and stops at the ends: from 4.95 a step up gives 5, not 5.05.
float DepthHandle::adjustedDepth(float depth, int steps)
{
    const float value = depth + 0.1f * static_cast<float>(steps);
    return value <= farthest ? farthest : std::min(value, nearest);
}

QString DepthHandle::depthText(float depth)
{
    return formatReadout(depth, 2, QString(), currentLocale());
}

DepthHandle::DepthHandle(QWidget* parent)
    : QWidget(parent)
{
    // The viewport keeps the keyboard: a click leaves the focus where it was, Tab reaches the handle.
    setFocusPolicy(Qt::TabFocus);
    setToolTip(QString::fromStdString(localized("Drag up to bring the device closer, down to push it back · Double-click to reset")));
    setAccessibleName(QString::fromStdString(localized("Device depth")));
    // Called with the height it already has, for the size and the mask that come with it.
    setTrackHeight(m_height);
    setDepth(0);
}

void DepthHandle::setDepth(float depth)
{
    // Stored as given, without clamping and without calling onChange, so an owner can call this
    // from that callback without a loop.
    m_depth = depth;
    setAccessibleDescription(depthText(depth));
    emit appearanceChanged();
}

void DepthHandle::setTrackHeight(qreal height)
{
    m_height = height;
    resize(qCeil(trackWidth), qCeil(height));
    // Keeps the corners outside the rounded ends from taking the mouse; it depends on the height,
    // so it is renewed here.
    setMask(regionOfShape(capsule()));
    emit appearanceChanged();
}

void DepthHandle::reset()
{
    m_pressGlobal.reset();
    m_gesture.reset();
    m_dragStart.reset();
    emit appearanceChanged();
}

QPainterPath DepthHandle::capsule() const
{
    return continuousRoundedRect(QRectF(0, 0, trackWidth, m_height), trackWidth / 2);
}

void DepthHandle::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    emit appearanceChanged();
}

void DepthHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Global positions keep the distance right even if the handle itself moves during the drag.
    m_pressGlobal = event->globalPosition();
    m_gesture.emplace();
}

void DepthHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressGlobal)
        return;
    const QPointF translation = event->globalPosition() - *m_pressGlobal;
    if (!m_dragStart && std::hypot(translation.x(), translation.y()) < 1)
        return;
    // A start left from an earlier press has another origin; the drag then begins anew from the
    // current depth.
    if (!m_dragStart || m_dragStart->origin != *m_pressGlobal) {
        m_dragStart = DragStart { m_depth, *m_pressGlobal };
        emit appearanceChanged();
    }
    // Worked out from the starting depth and the whole distance, so returning to the press point
    // gives the starting depth again, even after a pull past either end.
    if (onChange)
        onChange(draggedDepth(m_dragStart->depth, translation.y()));
}

void DepthHandle::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    reset();
}

void DepthHandle::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The second press of a double click may still start a drag.
    m_pressGlobal = event->globalPosition();
    m_gesture.emplace();
    if (onChange)
        onChange(0);
}

bool DepthHandle::event(QEvent* event)
{
    // Losing the window or being disabled ends the drag as a release would: the release will
    // go elsewhere.
    if ((event->type() == QEvent::WindowDeactivate || event->type() == QEvent::EnabledChange) && m_pressGlobal)
        reset();
    return QWidget::event(event);
}

void DepthHandle::enterEvent(QEnterEvent*)
{
    setHovered(true);
}

void DepthHandle::leaveEvent(QEvent*)
{
    setHovered(false);
}

// A hidden handle may get neither the release nor the leave event, so both the drag and the hover
// end here.
void DepthHandle::hideEvent(QHideEvent*)
{
    m_pressGlobal.reset();
    m_gesture.reset();
    m_dragStart.reset();
    m_hovered = false;
}

void DepthHandle::keyPressEvent(QKeyEvent* event)
{
    int steps = 0;
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Right)
        steps = 1;
    else if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Left)
        steps = -1;
    if (steps == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Steps from m_depth, so a held key gets further only if the owner answers with setDepth().
    if (onChange)
        onChange(adjustedDepth(m_depth, steps));
    event->accept();
}

void DepthHandle::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The ring shows where the keyboard went, not after every click.
    m_showsFocusRing = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason
        || event->reason() == Qt::ShortcutFocusReason;
    emit appearanceChanged();
}

void DepthHandle::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    m_showsFocusRing = false;
    emit appearanceChanged();
}

void DepthHandle::paint(QPainter& painter) const
{
    const ThemeColors& colors = WindowTheme::colors();
    const QRectF track(0, 0, trackWidth, m_height);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The track's shadow, a few soft rings fading outward.
    painter.setPen(Qt::NoPen);
    // The rings overlap: next to the track three faint layers add up, and between 4 and 6 away
    // only the widest is left. paintedBounds() allows 8 for them.
    for (int i = 3; i >= 1; --i) {
        const qreal grow = i * 2.0;
        painter.setBrush(QColor(0, 0, 0, 12));
        painter.drawRoundedRect(track.adjusted(-grow, -grow, grow, grow), trackWidth / 2 + grow, trackWidth / 2 + grow);
    }
    paintRoundedShape(painter, track, trackWidth / 2, withOpacity(Qt::white, 0.16), withOpacity(Qt::white, 0.3), 1);

    const QRectF zeroMark(trackWidth / 2 - 4, zeroMarkTop(m_height), 8, 1.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(Qt::white, 0.5));
    painter.drawRoundedRect(zeroMark, 0.75, 0.75);

    const QColor iconColor = withOpacity(Qt::white, 0.55);
    paintSymbol(painter, QRectF(0, 4, trackWidth, 12), QStringLiteral("plus.magnifyingglass"), iconColor, 10);
    paintSymbol(painter, QRectF(0, m_height - 16, trackWidth, 12), QStringLiteral("minus.magnifyingglass"), iconColor, 10);

    const QRectF knob((trackWidth - knobSize) / 2, knobTop(m_depth, m_height), knobSize, knobSize);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawEllipse(knob.translated(0, 1).adjusted(-1, -1, 1, 1));
    painter.setBrush(QColor(0, 0, 0, 30));
    painter.drawEllipse(knob.translated(0, 1));
    // The drag counts too, as the pointer can leave the handle while still dragging the knob.
    const bool highlighted = m_dragStart || m_hovered;
    painter.setBrush(highlighted ? colors.accent : QColor(Qt::white));
    painter.setPen(QPen(withOpacity(Qt::black, 0.15), 1));
    // Drawn half a pixel inwards, so that the outline of width 1 stays within the knob's size.
    painter.drawEllipse(knob.adjusted(0.5, 0.5, -0.5, -0.5));

    if (hasFocus() && m_showsFocusRing)
        paintFocusRing(painter, track.adjusted(-4, -4, 4, 4), trackWidth / 2 + 4);
    painter.restore();
}

QRectF DepthHandle::readoutRect() const
{
    const QFontMetricsF metrics(depthReadoutFont());
    qreal textWidth = 0;
    // The widest sample sets the width, not the current text, so the box does not change size as
    // the value moves.
    for (const QString& sample : readoutWidthSamples(-3, 5, 2, QString(), currentLocale()))
        textWidth = std::max(textWidth, metrics.horizontalAdvance(sample));
    const qreal height = std::ceil(metrics.height()) + 6;
    const qreal centreY = knobTop(m_depth, m_height) + knobSize / 2;
    return { 28, centreY - height / 2, std::ceil(textWidth) + 14, height };
}

// The readout counts only during a drag, so this rectangle shrinks again when the drag ends.
QRectF DepthHandle::paintedBounds() const
{
    const QRectF track(-8, -8, trackWidth + 16, m_height + 16);
    return m_dragStart ? track.united(readoutRect().adjusted(-2, -2, 2, 3)) : track;
}

void DepthHandle::paintReadout(QPainter& painter) const
{
    if (!m_dragStart)
        return;
    const QRectF box = readoutRect();
    painter.save();
    paintMaterialCapsule(painter, box);
    painter.setFont(depthReadoutFont());
    painter.setPen(WindowTheme::colors().label);
    // The insets of 7 are the 14 that readoutRect() adds to the width. Right alignment keeps the
    // last digit in place when a minus sign comes or goes.
    painter.drawText(box.adjusted(7, 0, -7, 0), Qt::AlignRight | Qt::AlignVCenter, depthText(m_depth));
    painter.restore();
}

} // namespace tolvo
