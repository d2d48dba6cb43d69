#include "canvas/ArtboardOutline.h"

#include "ui/PanelPainting.h"
#include "ui/WindowTheme.h"

#include <QPainter>
#include <QVariantAnimation>

namespace tolvo {

ArtboardOutline::ArtboardOutline(QWidget* parent)
    : QWidget(parent)
    , m_animation(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    m_animation->setDuration(modeSwitchMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
}

std::pair<double, double> ArtboardOutline::look(bool selected, bool otherMode)
{
    if (selected)
        return { 0.9, 1.5 };
    return { otherMode ? 0.55 : 0.0, 1.0 };
}

void ArtboardOutline::setState(bool selected, bool otherModeShown, bool modeSwitched)
{
    if (selected == m_selected && otherModeShown == m_otherMode)
        return;
    m_selected = selected;
    m_otherMode = otherModeShown;
    const auto [opacity, width] = look(selected, otherModeShown);
    m_animation->stop();
    m_animation->disconnect(this);
    if (modeSwitched && panelAnimationsEnabled() && isVisible()) {
        const double fromOpacity = m_opacity;
        const double fromWidth = m_width;
        connect(m_animation, &QVariantAnimation::valueChanged, this, [=, this, opacity = opacity, width = width](const QVariant& value) {
            const double t = value.toDouble();
            m_opacity = fromOpacity + (opacity - fromOpacity) * t;
            m_width = fromWidth + (width - fromWidth) * t;
            update();
        });
        m_animation->start();
        return;
    }
    m_opacity = opacity;
    m_width = width;
    update();
}

void ArtboardOutline::paintEvent(QPaintEvent*)
{
    if (m_opacity <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = withOpacity(WindowTheme::colors().accent, m_opacity);
    paintRoundedShape(painter, QRectF(rect()), cornerRadius, Qt::NoBrush, color, m_width);
}

} // namespace tolvo
