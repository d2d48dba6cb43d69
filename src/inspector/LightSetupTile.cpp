/*
 * Draws a selectable tile whose look follows one number, m_emphasis, from 0 for plain to 1 for
 * selected. Selecting either sets that number at once or animates it, and each change asks for a
 * repaint that blends the fill, border and foreground from it. The size hint and the painting
 * share the same padding, symbol and font values, so the layout in one must be kept in step with
 * the other.
 */
#include "inspector/LightSetupTile.h"

#include "model/LightSetup.h"
#include "ui/OuterFocusRing.h"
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

constexpr int tileVerticalPadding = 10;
constexpr int tileSymbolFrame = 24;
constexpr int tileSymbolSize = 20;
constexpr int tileSpacing = 6;
constexpr qreal tileRadius = 9;
constexpr qreal tileBorderWidth = 1.5;
// A spring of response 0.15 s settles in about this long.
constexpr int tileSpringMs = 150;

QFont tileTitleFont() { return textStyleFont(TextStyle::caption, QFont::Medium); }

// Blends each channel linearly, alpha included: t = 0 gives `from`, t = 1 gives `to`, and an alpha
// going from 0.2 to 0.6 is 0.4 at t = 0.5.
QColor mixedColor(const QColor& from, const QColor& to, double t)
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
    // Reached only by a value outside the cases above. Without a default case the compiler can
    // warn about a setup that has no symbol.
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
    // The tile's edge shows the selection: the ring goes outside it.
    new OuterFocusRing(this, [this] { return QRectF(rect()); }, tileRadius);
}

void LightSetupTile::setSelected(bool selected)
{
    // Repeating the current state must not restart an animation that is still running.
    if (selected == m_selected)
        return;
    m_selected = selected;
    // setChecked has no effect on a button that is not checkable, so this comes first.
    setCheckable(true);
    setChecked(selected); // read by assistive technology as the selected state
    const double target = selected ? 1 : 0;
    if (!panelAnimationsEnabled() || !isVisible()) {
        m_emphasis = target;
        update();
        return;
    }
    // Made at the first animated change and then reused; the tile is its parent and deletes it.
    if (!m_animation) {
        m_animation = new QVariantAnimation(this);
        m_animation->setDuration(tileSpringMs);
        m_animation->setEasingCurve(QEasingCurve::OutCubic);
        QObject::connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_emphasis = value.toDouble();
            update();
        });
    }
    m_animation->stop();
    // A reversal continues from what is on screen: a tile deselected at 0.6 fades from 0.6 to 0
    // instead of jumping to 1 first.
    m_animation->setStartValue(m_emphasis);
    m_animation->setEndValue(target);
    m_animation->start();
}

QSize LightSetupTile::sizeHint() const
{
    const QFontMetricsF metrics(tileTitleFont());
    const int height = int(std::ceil(tileVerticalPadding * 2 + tileSymbolFrame + tileSpacing + metrics.height()));
    // paintEvent gives the title the width less 8, so at this width it has at least 4 to spare and
    // is not elided.
    return { int(std::ceil(metrics.horizontalAdvance(QString::fromStdString(title(m_setup))))) + 12, height };
}

QSize LightSetupTile::minimumSizeHint() const
{
    return { 40, sizeHint().height() };
}

QPainterPath LightSetupTile::shape() const
{
    return continuousRoundedRect(QRectF(rect()), tileRadius);
}

void LightSetupTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& colors = WindowTheme::colors();
    const QColor fill = mixedColor(colors.tertiaryFill, withOpacity(colors.accent, 0.12), m_emphasis);
    const QColor border = withOpacity(colors.accent, m_emphasis);
    paintRoundedShape(painter, QRectF(rect()), tileRadius, fill, border, tileBorderWidth);
    const QColor foreground = mixedColor(colors.secondaryLabel, colors.accent, m_emphasis);
    // Set after the background is painted, so a disabled tile dims only its symbol and title.
    if (!isEnabled())
        painter.setOpacity(0.4);

    const QRectF symbolRect((width() - tileSymbolFrame) / 2.0, tileVerticalPadding, tileSymbolFrame, tileSymbolFrame);
    paintSymbol(painter, symbolRect, lightSetupSymbol(m_setup), foreground, tileSymbolSize);
    const QFontMetricsF metrics(tileTitleFont());
    painter.setFont(tileTitleFont());
    painter.setPen(foreground);
    const QRectF titleRect(4, symbolRect.bottom() + tileSpacing, width() - 8, metrics.height());
    painter.drawText(titleRect, Qt::AlignHCenter | Qt::AlignVCenter,
        metrics.elidedText(QString::fromStdString(title(m_setup)), Qt::ElideRight, titleRect.width()));
}

} // namespace tolvo
