#include "dataui/ModeBackButton.h"

#include "ui/PanelPainting.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QPainter>

namespace tolvo {

namespace {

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

void ModeBackButton::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    setAccessibleName(title);
    updateGeometry();
    update();
}

QSize ModeBackButton::sizeHint() const
{
    const QFontMetrics metrics(backButtonFont());
    return { metrics.horizontalAdvance(m_title) + 20, metrics.height() + 6 };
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
    const double opacity = isDown() ? 0.32 : (isHovered() ? 0.26 : 0.2);
    paintRoundedShape(painter, QRectF(rect()), height() / 2.0, withOpacity(c.accent, opacity));
    painter.setFont(backButtonFont());
    painter.setPen(c.accent);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_title);
    if (showsFocusRing())
        paintFocusRing(painter, QRectF(rect()), height() / 2.0);
}

} // namespace tolvo
