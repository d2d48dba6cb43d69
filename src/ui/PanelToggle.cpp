/*
 * Paints a title and a switch in one row and passes clicks to the host. A click only calls
 * onToggle; the host answers through setOn(), which changes the check state and repaints. Painting
 * and both size hints share the constants below, so the track, the title and the ring keep clear
 * of each other.
 */
#include "ui/PanelToggle.h"

#include "ui/PanelPainting.h"
#include "ui/PanelText.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QFontMetrics>
#include <QPainter>

namespace tolvo {

namespace {

constexpr qreal toggleSwitchWidth = 28;
constexpr qreal toggleSwitchHeight = 16;
// Leaves (22 - 16) / 2 = 3 above and below the track, exactly the ring's room; a lower row would
// clip the ring.
constexpr int toggleRowHeight = 22;
// The focus ring goes round the track, clear of it: a ring on the checked track's accent
// would not show. It needs this room on each side of the track.
constexpr qreal toggleRingGap = 1;
constexpr qreal toggleRingWidth = 2;
constexpr qreal toggleRingRoom = toggleRingGap + toggleRingWidth;

} // namespace

PanelToggle::PanelToggle(std::string_view titleKey, QWidget* parent)
    : PanelButton(parent)
    , m_title(localizedText(titleKey))
{
    setCheckable(true);
    setAccessibleName(m_title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // The value sent is the opposite of the state shown: a row that is off reports true.
        if (onToggle)
            onToggle(!isChecked());
    });
}

void PanelToggle::setOn(bool on)
{
    if (on == isChecked())
        return;
    setChecked(on);
    update();
}

void PanelToggle::setHelp(const QString& help)
{
    setToolTip(help.isEmpty() ? QString() : plainTooltip(help));
}

QRectF PanelToggle::switchRect() const
{
    // In a row 200 wide the track runs from 169 to 197, leaving 3 at the edge for the ring.
    return { width() - toggleSwitchWidth - toggleRingRoom, (height() - toggleSwitchHeight) / 2.0, toggleSwitchWidth, toggleSwitchHeight };
}

QSize PanelToggle::sizeHint() const
{
    const QFontMetrics metrics(textStyleFont(TextStyle::callout));
    // A title 100 wide asks for 100 + 12 + 31 + 1 = 144. Painting then leaves it 144 - 31 - 8 =
    // 105, so it is not cut short.
    return { metrics.horizontalAdvance(m_title) + 12 + int(toggleSwitchWidth + toggleRingRoom) + 1, toggleRowHeight };
}

QSize PanelToggle::minimumSizeHint() const
{
    return { int(toggleSwitchWidth + toggleRingRoom) + 40, toggleRowHeight };
}

QPainterPath PanelToggle::shape() const
{
    QPainterPath path;
    path.addRect(rect());
    return path;
}

void PanelToggle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& c = WindowTheme::colors();
    const qreal opacity = isEnabled() ? 1.0 : 0.5;

    const QRectF track = switchRect();
    const QRectF titleRect(0, 0, track.left() - 8, height());
    painter.setFont(textStyleFont(TextStyle::callout));
    painter.setPen(withOpacity(c.label, opacity));
    painter.drawText(titleRect, Qt::AlignLeading | Qt::AlignVCenter,
        QFontMetrics(painter.font()).elidedText(m_title, Qt::ElideRight, int(titleRect.width())));

    QColor trackColor = isChecked() ? c.accent : c.secondaryFill;
    // While pressed, a checked track gets a darker accent and an unchecked one the plain fill
    // colour.
    if (isDown())
        trackColor = isChecked() ? trackColor.darker(115) : c.fill;
    paintRoundedShape(painter, track, track.height() / 2, withOpacity(trackColor, opacity),
        isChecked() ? QColor(Qt::transparent) : withOpacity(c.separator, opacity));

    const qreal knobSize = track.height() - 4;
    // With the track from 169 to 197 the knob is 12 wide and starts at 171 when off, at 197 - 2 -
    // 12 = 183 when on.
    const qreal knobX = isChecked() ? track.right() - 2 - knobSize : track.left() + 2;
    const QRectF knob(knobX, track.top() + 2, knobSize, knobSize);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, int(55 * opacity)));
    // Drawn before the knob and half a unit lower, so it shows as a thin shadow beneath it.
    painter.drawEllipse(knob.translated(0, 0.5));
    painter.setBrush(withOpacity(QColor(Qt::white), opacity));
    painter.drawEllipse(knob);

    if (showsFocusRing()) {
        // The pen is centred on its path, so an outset of 1 + 1 = 2 makes the stroke cover 1 to 3
        // outside the track. The corner radius grows by the same 2 to stay parallel.
        const qreal outset = toggleRingGap + toggleRingWidth / 2;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(c.focusRing, toggleRingWidth));
        painter.drawPath(continuousRoundedRect(track.adjusted(-outset, -outset, outset, outset), track.height() / 2 + outset));
    }
}

} // namespace tolvo
