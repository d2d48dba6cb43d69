/*
 * Draws a pill-shaped button whose title is cut to fit the width it gets. The size hints, the
 * shortening and the painting share one font and one side padding, so a button at its hinted width
 * has room for its full title.
 */
#include "dataui/ModeBackButton.h"

#include "ui/OneLineLabel.h"
#include "ui/PanelPainting.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QPainter>

#include <algorithm>

namespace tolvo {

namespace {

constexpr int backPadX = 10;

QFont backButtonFont()
{
    return textStyleFont(TextStyle::callout, QFont::DemiBold);
}

} // namespace

ModeBackButton::ModeBackButton(QWidget* parent)
    : PanelButton(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void ModeBackButton::setTitle(const QString& title, TextPart shortened)
{
    if (title == m_title && shortened == m_shortened)
        return;
    m_title = title;
    m_shortened = shortened;
    setAccessibleName(title);
    // The size policy is fixed, so the layout must ask for the size hint again when the title
    // changes.
    updateGeometry();
    update();
}

QSize ModeBackButton::sizeHint() const
{
    const QFontMetrics metrics(backButtonFont());
    return { metrics.horizontalAdvance(m_title) + 2 * backPadX, metrics.height() + 6 };
}

QSize ModeBackButton::minimumSizeHint() const
{
    const QFontMetrics metrics(backButtonFont());
    // The floor is room for one wide letter and an ellipsis, capped by the full width so that a
    // very short title never has a minimum above its size hint.
    return { std::min(sizeHint().width(), metrics.horizontalAdvance(QStringLiteral("M…")) + 2 * backPadX), sizeHint().height() };
}

QString ModeBackButton::shownTitle() const
{
    // The width available to the text leaves out the padding on both sides: a button 120 wide has
    // 100 for its title.
    return elidedText(QFontMetrics(backButtonFont()), m_title, width() - 2 * backPadX, Qt::ElideRight, m_shortened);
}

QPainterPath ModeBackButton::shape() const
{
    return continuousRoundedRect(QRectF(rect()), height() / 2.0);
}

void ModeBackButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& c = WindowTheme::colors();
    // Being pressed wins over being hovered, as the pointer is usually over the button in both
    // cases.
    const double opacity = isDown() ? 0.32 : (isHovered() ? 0.26 : 0.2);
    paintRoundedShape(painter, QRectF(rect()), height() / 2.0, withOpacity(c.accent, opacity));
    painter.setFont(backButtonFont());
    painter.setPen(c.accent);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, shownTitle());
    if (showsFocusRing())
        paintFocusRing(painter, QRectF(rect()), height() / 2.0);
}

} // namespace tolvo
