#include "inspector/LightSetupTile.h"

#include "model/LightSetup.h"
#include "ui/PanelPainting.h"
#include "ui/PanelText.h"
#include "ui/SymbolIcon.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QFontMetricsF>
#include <cmath>
#include <QPainter>
#include <QVariantAnimation>

namespace tolvo {

namespace {

constexpr int verticalPadding = 10;
constexpr int symbolFrame = 24;
constexpr int symbolSize = 20;
constexpr int spacing = 6;
constexpr qreal radius = 9;
constexpr qreal borderWidth = 1.5;
// A spring of response 0.15 s settles in about this long.
constexpr int springMs = 150;

QFont tileTitleFont() { return textStyleFont(TextStyle::caption, QFont::Medium); }

QColor mixed(const QColor& from, const QColor& to, double t)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t), float(from.greenF() + (to.greenF() - from.greenF()) * t),
        float(from.blueF() + (to.blueF() - from.blueF()) * t), float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

} // namespace

QString lightSetupSymbol(LightSetup setup)
{
    switch (setup) {
    case LightSetup::softbox: return "light.panel.fill";
    case LightSetup::spotlight: return "lamp.ceiling.fill";
    case LightSetup::daylight: return "sun.max.fill";
    }
    return {};
}

LightSetupTile::LightSetupTile(LightSetup setup, QWidget* parent) : PanelButton(parent), m_setup(setup)
{
    const QString name = QString::fromStdString(title(setup));
    const QString description = QString::fromStdString(summary(setup));
    setAccessibleName(name);
    setAccessibleDescription(description);
    setToolTip(plainTooltip(description));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LightSetupTile::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    setCheckable(true);
    setChecked(selected); // read by assistive technology as the selected state
    const double target = selected ? 1 : 0;
    if (!panelAnimationsEnabled() || !isVisible()) {
        m_emphasis = target;
        update();
        return;
    }
    if (!m_animation) {
        m_animation = new QVariantAnimation(this);
        m_animation->setDuration(springMs);
        m_animation->setEasingCurve(QEasingCurve::OutCubic);
        QObject::connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_emphasis = value.toDouble();
            update();
        });
    }
    m_animation->stop();
    m_animation->setStartValue(m_emphasis);
    m_animation->setEndValue(target);
    m_animation->start();
}

QSize LightSetupTile::sizeHint() const
{
    const QFontMetricsF metrics(tileTitleFont());
    const int height = int(std::ceil(verticalPadding * 2 + symbolFrame + spacing + metrics.height()));
    return { int(std::ceil(metrics.horizontalAdvance(QString::fromStdString(title(m_setup))))) + 12, height };
}

QSize LightSetupTile::minimumSizeHint() const
{
    return { 40, sizeHint().height() };
}

QPainterPath LightSetupTile::shape() const
{
    return continuousRoundedRect(QRectF(rect()), radius);
}

void LightSetupTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& colors = WindowTheme::colors();
    const QColor fill = mixed(colors.tertiaryFill, withOpacity(colors.accent, 0.12), m_emphasis);
    const QColor border = withOpacity(colors.accent, m_emphasis);
    paintRoundedShape(painter, QRectF(rect()), radius, fill, border, borderWidth);
    const QColor foreground = mixed(colors.secondaryLabel, colors.accent, m_emphasis);
    if (!isEnabled())
        painter.setOpacity(0.4);

    const QRectF symbolRect((width() - symbolFrame) / 2.0, verticalPadding, symbolFrame, symbolFrame);
    paintSymbol(painter, symbolRect, lightSetupSymbol(m_setup), foreground, symbolSize);
    const QFontMetricsF metrics(tileTitleFont());
    painter.setFont(tileTitleFont());
    painter.setPen(foreground);
    const QRectF titleRect(4, symbolRect.bottom() + spacing, width() - 8, metrics.height());
    painter.drawText(titleRect, Qt::AlignHCenter | Qt::AlignVCenter,
        metrics.elidedText(QString::fromStdString(title(m_setup)), Qt::ElideRight, titleRect.width()));
    if (showsFocusRing())
        paintFocusRing(painter, QRectF(rect()), radius);
}

} // namespace tolvo
