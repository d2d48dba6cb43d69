#include "ui/PanelFieldFace.h"

#include "ui/OneLineLabel.h"
#include "ui/PanelPainting.h"
#include "ui/SymbolIcon.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QPainter>

namespace tolvo {

namespace {
constexpr int padX = 10;
constexpr int padY = 6;
constexpr int spacing = 6;
constexpr int iconBox = 16;
constexpr int chevronSize = 11;
}

PanelFieldFace::PanelFieldFace(QWidget* parent)
    : PanelButton(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PanelFieldFace::setValue(const QString& value)
{
    if (value == m_value)
        return;
    m_value = value;
    updateGeometry();
    update();
}

void PanelFieldFace::setSystemImage(const QString& systemImage)
{
    m_systemImage = systemImage;
    update();
}

void PanelFieldFace::setDetail(const QString& detail)
{
    m_detail = detail;
    update();
}

void PanelFieldFace::setShowsChevron(bool shows)
{
    m_showsChevron = shows;
    update();
}

QSize PanelFieldFace::sizeHint() const
{
    const QFontMetrics body(textStyleFont(TextStyle::body));
    return { 160, std::max(iconBox, body.height()) + 2 * padY };
}

QSize PanelFieldFace::minimumSizeHint() const
{
    return { 60, sizeHint().height() };
}

QPainterPath PanelFieldFace::shape() const
{
    return continuousRoundedRect(rect(), 8);
}

int PanelFieldFace::valueWidth() const
{
    const QFontMetrics caption(textStyleFont(TextStyle::caption));
    int used = 2 * padX;
    if (!m_systemImage.isEmpty())
        used += iconBox + spacing;
    // The flexible space of at least 4 px, then detail and chevron.
    used += 4;
    if (!m_detail.isEmpty())
        used += spacing + caption.horizontalAdvance(m_detail);
    if (m_showsChevron)
        used += spacing + chevronSize;
    return std::max(0, width() - used);
}

QString PanelFieldFace::displayedValue() const
{
    return elidedText(QFontMetrics(textStyleFont(TextStyle::body)), m_value, valueWidth(), Qt::ElideRight);
}

void PanelFieldFace::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& c = WindowTheme::colors();
    if (!isEnabled())
        painter.setOpacity(0.5);
    QColor fill = c.tertiaryFill;
    if (isDown())
        fill = c.fill;
    else if (isHovered() && isEnabled())
        fill = c.secondaryFill;
    paintRoundedShape(painter, rect(), 8, fill);

    qreal x = padX;
    if (!m_systemImage.isEmpty()) {
        paintSymbol(painter, QRectF(x, 0, iconBox, height()), m_systemImage, c.secondaryLabel, 14);
        x += iconBox + spacing;
    }
    painter.setFont(textStyleFont(TextStyle::body));
    painter.setPen(c.label);
    painter.drawText(QRectF(x, 0, valueWidth(), height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, displayedValue());

    qreal right = width() - padX;
    if (m_showsChevron) {
        paintSymbol(painter, QRectF(right - chevronSize, 0, chevronSize, height()), "chevron.up.chevron.down", c.secondaryLabel, chevronSize);
        right -= chevronSize + spacing;
    }
    if (!m_detail.isEmpty()) {
        const QFont caption = textStyleFont(TextStyle::caption);
        const int w = QFontMetrics(caption).horizontalAdvance(m_detail);
        painter.setFont(caption);
        painter.setPen(c.secondaryLabel);
        painter.drawText(QRectF(right - w, 0, w, height()), Qt::AlignVCenter | Qt::AlignRight | Qt::TextSingleLine, m_detail);
    }
    painter.setOpacity(1);
    if (showsFocusRing())
        paintFocusRing(painter, rect(), 8);
}

} // namespace tolvo
