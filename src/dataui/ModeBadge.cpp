/*
 * Draws a mode's name on an accent capsule and runs its coming and going. A progress value drives
 * both opacity and scale, while two flags, shown and has-room, together decide whether the widget
 * is visible. setShown moves the progress, at once or through an animation, and setHasRoom changes
 * visibility without touching it. The size hints and the painting use one font and one padding, so
 * what is measured is what is drawn.
 */
#include "dataui/ModeBadge.h"

#include "platform/localized/Localized.h"
#include "ui/OneLineLabel.h"
#include "ui/PanelPainting.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QPainter>
#include <QTextBoundaryFinder>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace tolvo {

namespace {

constexpr double badgePadX = 6;

QFont badgeFont()
{
    return textStyleFont(TextStyle::caption2, QFont::Bold);
}

} // namespace

ModeBadge::ModeBadge(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // An explicit hide keeps the badge out of sight when its parent is shown later, in step with
    // m_shown being false.
    QWidget::hide();
}

void ModeBadge::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    setAccessibleName(QString::fromStdString(localized("Showing %@", name)));
    updateGeometry();
    update();
}

QSize ModeBadge::sizeHint() const
{
    const QFontMetricsF metrics(badgeFont());
    return { int(std::ceil(metrics.horizontalAdvance(m_name) + 2 * badgePadX)), int(std::ceil(metrics.height() + 3)) };
}

QSize ModeBadge::minimumSizeHint() const
{
    const QFontMetricsF metrics(badgeFont());
    // A badge that says no letter of the name says nothing: its least holds the first one and "…".
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, m_name);
    const qsizetype first = std::max<qsizetype>(graphemes.toNextBoundary(), 0);
    const int least = int(std::ceil(metrics.horizontalAdvance(m_name.left(first) + QStringLiteral("…")) + 2 * badgePadX));
    // A very short name can be narrower than its first letter with "…", so the whole name's width
    // is the upper bound.
    return { std::min(least, sizeHint().width()), sizeHint().height() };
}

QString ModeBadge::shownName() const
{
    // The padding comes off both sides first: a badge 60 wide leaves 48 for the text.
    return elidedText(QFontMetrics(badgeFont()), m_name, width() - int(2 * badgePadX), Qt::ElideRight);
}

void ModeBadge::setShown(bool shown, bool animated)
{
    // Nothing to do if the state is already asked for and either an animation object exists to
    // carry it out or the progress is at its end.
    if (shown == m_shown && (m_animation || m_progress == (shown ? 1 : 0)))
        return;
    m_shown = shown;
    if (m_animation)
        m_animation->stop();
    if (!animated || !panelAnimationsEnabled()) {
        m_progress = shown ? 1 : 0;
        setVisible(shown && m_hasRoom);
        update();
        return;
    }
    if (!m_animation) {
        m_animation = new QVariantAnimation(this);
        m_animation->setDuration(springDurationMs);
        // OutBack runs past its end value: above 1 on the way in, which swells the capsule for a
        // moment, and below 0 on the way out, where paintEvent draws nothing.
        m_animation->setEasingCurve(QEasingCurve::OutBack);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_progress = value.toDouble();
            update();
        });
        connect(m_animation, &QVariantAnimation::finished, this, [this] { setVisible(m_shown && m_hasRoom); });
    }
    // Starting from the current progress lets a change of mind halfway turn back without a jump.
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(shown ? 1.0 : 0.0);
    // Hiding needs the widget visible too, or the fade could not be seen; the finished handler
    // hides it afterwards.
    setVisible(m_hasRoom);
    m_animation->start();
}

void ModeBadge::setHasRoom(bool hasRoom)
{
    if (hasRoom == m_hasRoom)
        return;
    m_hasRoom = hasRoom;
    // A badge still fading out counts as visible although m_shown is already false.
    const bool animating = m_animation && m_animation->state() == QAbstractAnimation::Running;
    setVisible(hasRoom && (m_shown || animating));
}

void ModeBadge::paintEvent(QPaintEvent*)
{
    if (m_progress <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Opacity stops at 1, while the scale below uses the raw progress and may overshoot.
    const double progress = std::min(1.0, m_progress);
    painter.setOpacity(progress);
    // Scaled about the trailing edge's middle, so the badge grows out of the artboard's corner.
    const double scale = 0.8 + 0.2 * m_progress;
    const double anchorX = layoutDirection() == Qt::RightToLeft ? 0 : width();
    // Moves the anchor to the origin, scales and moves back, so the anchor stays put: at progress
    // 0.5 the scale is 0.9, and a badge 100 wide spans x 10 to 100 when read left to right.
    painter.translate(anchorX, height() / 2.0);
    painter.scale(scale, scale);
    painter.translate(-anchorX, -height() / 2.0);
    const ThemeColors& c = WindowTheme::colors();
    const QRectF capsule = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    paintRoundedShape(painter, capsule, capsule.height() / 2, withOpacity(c.accent, 0.16), withOpacity(c.accent, 0.35), 0.5);
    painter.setFont(badgeFont());
    painter.setPen(c.accent);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, shownName());
}

} // namespace tolvo
