/*
 * Paints one picker entry by hand: a rounded background, a symbol at the leading edge, a title and
 * an optional detail line. sizeHint and paintEvent add up the same font heights, paddings and
 * one-pixel gap, so a change to one has to be made in the other or the text will be clipped.
 * Selection lives in m_selected, which drives the colours, and is mirrored in the button's checked
 * state.
 */
#include "dataui/DataLinkPickerRow.h"

#include "ui/OneLineLabel.h"
#include "ui/PanelPainting.h"
#include "ui/SymbolIcon.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QAccessible>
#include <QPainter>

namespace tolvo {

namespace {

constexpr int pickerRowPaddingX = 6;
constexpr int pickerRowPaddingY = 4;
constexpr int pickerRowSymbolWidth = 16;
constexpr int pickerRowSpacing = 6;

} // namespace

// The texts are painted rather than handed to the button, so the accessible name and description
// are set here for screen readers to find them.
DataLinkPickerRow::DataLinkPickerRow(const QString& symbol, const QString& title, const QString& detail, QWidget* parent)
    : PanelButton(parent)
    , m_symbol(symbol)
    , m_title(title)
    , m_detail(detail)
{
    setAccessibleName(title);
    setAccessibleDescription(detail);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DataLinkPickerRow::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    // The selected entry is told to assistive technology as checked.
    setCheckable(true);
    // A Qt button ignores setChecked while it is not checkable, which is why setCheckable comes
    // first.
    setChecked(selected);
    update();
}

QSize DataLinkPickerRow::sizeHint() const
{
    const int title = QFontMetrics(textStyleFont(TextStyle::body)).height();
    // The 1 is the gap between the two lines. With a title 16 high and a detail 13 high the hint
    // is 16 + 14 + 8 = 38.
    const int detail = m_detail.isEmpty() ? 0 : 1 + QFontMetrics(textStyleFont(TextStyle::caption)).height();
    return { 120, title + detail + 2 * pickerRowPaddingY };
}

QSize DataLinkPickerRow::minimumSizeHint() const
{
    return { 40, sizeHint().height() };
}

QPainterPath DataLinkPickerRow::shape() const
{
    return continuousRoundedRect(QRectF(rect()), 6);
}

void DataLinkPickerRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.4);
    const ThemeColors& c = WindowTheme::colors();
    if (m_selected)
        paintRoundedShape(painter, QRectF(rect()), 6, withOpacity(c.accent, 0.18));
    else if (isHovered() && isEnabled())
        paintRoundedShape(painter, QRectF(rect()), 6, c.quinaryFill);
    const QRect inner = rect().adjusted(pickerRowPaddingX, pickerRowPaddingY, -pickerRowPaddingX, -pickerRowPaddingY);
    const QRect symbolBox(inner.left(), inner.top(), pickerRowSymbolWidth, inner.height());
    paintSymbol(painter, symbolBox, m_symbol, m_selected ? c.accent : c.secondaryLabel, 14);
    // QRect::right() is the last pixel inside the box, hence the + 1 here and in the width. A row
    // 120 wide has its symbol on pixels 6 to 21, its text from 28, and 86 pixels for text.
    const int textLeft = symbolBox.right() + 1 + pickerRowSpacing;
    const int textWidth = std::max(0, inner.right() - textLeft + 1);
    const QFont titleFont = textStyleFont(TextStyle::body);
    const QFontMetrics titleMetrics(titleFont);
    int y = inner.top();
    if (m_detail.isEmpty())
        y = inner.top() + (inner.height() - titleMetrics.height()) / 2;
    painter.setFont(titleFont);
    painter.setPen(c.label);
    painter.drawText(QRect(textLeft, y, textWidth, titleMetrics.height()), Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine,
        elidedText(titleMetrics, m_title, textWidth, Qt::ElideRight));
    if (!m_detail.isEmpty()) {
        const QFont detailFont = textStyleFont(TextStyle::caption);
        const QFontMetrics detailMetrics(detailFont);
        painter.setFont(detailFont);
        painter.setPen(c.secondaryLabel);
        painter.drawText(QRect(textLeft, y + titleMetrics.height() + 1, textWidth, detailMetrics.height()),
            Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine, elidedText(detailMetrics, m_detail, textWidth, Qt::ElideRight));
    }
    // Full opacity again, so the focus ring is not faded along with a disabled entry.
    painter.setOpacity(1);
    if (showsFocusRing())
        paintFocusRing(painter, QRectF(rect()), 6);
}

} // namespace tolvo
