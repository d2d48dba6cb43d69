#include "canvas/ArtboardOutline.h"

#include "ui/PanelPainting.h"
#include "ui/WindowTheme.h"

#include <QPainter>

namespace tolvo {

ArtboardOutline::ArtboardOutline(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void ArtboardOutline::setState(bool selected, bool otherModeShown)
{
    if (selected == m_selected && otherModeShown == m_otherMode)
        return;
    m_selected = selected;
    m_otherMode = otherModeShown;
    update();
}

void ArtboardOutline::paintEvent(QPaintEvent*)
{
    if (!drawsOutline())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = WindowTheme::colors().accent;
    const double width = m_selected ? 1.5 : 1;
    const QColor color = withOpacity(accent, m_selected ? 0.9 : 0.55);
    paintRoundedShape(painter, QRectF(rect()), cornerRadius, Qt::NoBrush, color, width);
}

} // namespace tolvo
