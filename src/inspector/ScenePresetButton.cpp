/*
 * Draws a button face with a title over a subtitle at the left and an aspect text and chevron at
 * the right. setContent() stores the three strings and asks for a repaint. sizeHint() and
 * paintEvent() use the same fonts and padding constants, so the height asked for is the height the
 * two lines need; shape() and the painted fill likewise share one rectangle and corner radius.
 */
#include "inspector/ScenePresetButton.h"

#include "ui/PanelPainting.h"
#include "ui/PanelText.h"
#include "ui/SymbolIcon.h"
#include "ui/TabularDigits.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QFontMetricsF>
#include <cmath>
#include <QPainter>

namespace tolvo {

namespace {

constexpr int presetHorizontalPadding = 10;
constexpr int presetVerticalPadding = 7;
constexpr int presetLineSpacing = 1;
constexpr int presetChevronSize = 11;

QFont presetTitleFont() { return textStyleFont(TextStyle::callout, QFont::Medium); }
QFont presetCaptionFont() { return textStyleFont(TextStyle::caption); }

} // namespace

ScenePresetButton::ScenePresetButton(QWidget* parent) : PanelButton(parent)
{
    setAccessibleName(localizedText("Size preset"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ScenePresetButton::setContent(const QString& title, const QString& subtitle, const QString& aspect)
{
    // Unchanged strings return early, so a caller can pass its content on every refresh without
    // causing a repaint.
    if (title == m_title && subtitle == m_subtitle && aspect == m_aspect)
        return;
    m_title = title;
    m_subtitle = subtitle;
    m_aspect = aspect;
    setAccessibleDescription(title);
    setToolTip(plainTooltip(title));
    updateGeometry();
    update();
}

QSize ScenePresetButton::sizeHint() const
{
    const QFontMetricsF title(presetTitleFont());
    const QFontMetricsF caption(presetCaptionFont());
    // With a title 17 high and a caption 14 high this is 14 + 17 + 1 + 14 = 46; rounding up keeps
    // a fractional height from being cut.
    const qreal height = presetVerticalPadding * 2 + title.height() + presetLineSpacing + caption.height();
    return { 200, int(std::ceil(height)) };
}

QSize ScenePresetButton::minimumSizeHint() const
{
    return { 120, sizeHint().height() };
}

QPainterPath ScenePresetButton::shape() const
{
    return continuousRoundedRect(QRectF(rect()), 8);
}

void ScenePresetButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& colors = WindowTheme::colors();
    QColor fill = colors.tertiaryFill;
    if (isDown())
        fill = colors.secondaryFill;
    paintRoundedShape(painter, QRectF(rect()), 8, fill);
    // Set after the fill, so a disabled button keeps its full background and only what is painted
    // from here on fades.
    if (!isEnabled())
        painter.setOpacity(0.4);

    const QRectF inner = QRectF(rect()).adjusted(presetHorizontalPadding, presetVerticalPadding, -presetHorizontalPadding, -presetVerticalPadding);
    const QRectF chevron(inner.right() - presetChevronSize, inner.center().y() - presetChevronSize / 2.0, presetChevronSize, presetChevronSize);
    paintSymbol(painter, chevron, "chevron.up.chevron.down", colors.secondaryLabel, presetChevronSize);

    const TabularDigits digits(presetCaptionFont());
    const double aspectWidth = digits.width(m_aspect);
    // The right side is laid out first and the text gets the rest: at width 200 the chevron starts
    // at 179, an aspect 30 wide at 143, and the title has 143 - 8 - 10 = 125.
    const double aspectLeft = chevron.left() - 6 - aspectWidth;
    painter.setPen(colors.secondaryLabel);
    digits.draw(painter, QPointF(aspectLeft, inner.center().y() - digits.height() / 2), m_aspect);

    // A very narrow button or a wide aspect text would otherwise make this negative.
    const qreal textWidth = std::max<qreal>(0, aspectLeft - 8 - inner.left());
    const QFontMetricsF titleMetrics(presetTitleFont());
    painter.setFont(presetTitleFont());
    painter.setPen(colors.label);
    const QRectF titleRect(inner.left(), inner.top(), textWidth, titleMetrics.height());
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, titleMetrics.elidedText(m_title, Qt::ElideRight, textWidth));
    const QFontMetricsF captionMetrics(presetCaptionFont());
    painter.setFont(presetCaptionFont());
    painter.setPen(colors.secondaryLabel);
    const QRectF subtitleRect(inner.left(), titleRect.bottom() + presetLineSpacing, textWidth, captionMetrics.height());
    painter.drawText(subtitleRect, Qt::AlignLeft | Qt::AlignVCenter, captionMetrics.elidedText(m_subtitle, Qt::ElideRight, textWidth));

    if (showsFocusRing())
        paintFocusRing(painter, QRectF(rect()), 8);
}

} // namespace tolvo
