/*
 * Draws a small push button and runs one callback when it is clicked. A button with a symbol name
 * shows the symbol alone, and one without shows its title; sizing and painting both choose by
 * whether that name is empty. Hover, press, enabled and destructive states affect only the
 * colours.
 */
#include "ui/PanelSmallButton.h"

#include "ui/PanelPainting.h"
#include "ui/PanelText.h"
#include "ui/SymbolIcon.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QPainter>

namespace tolvo {

namespace {

constexpr int smallButtonHeight = 20;
constexpr int smallButtonPadding = 8;
constexpr qreal smallButtonRadius = 5;

} // namespace

PanelSmallButton::PanelSmallButton(const QString& title, std::function<void()> action, QWidget* parent)
    : PanelButton(parent)
{
    setTitle(title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The connection owns the callback. An empty one is allowed, and a click then does nothing.
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}

PanelSmallButton* PanelSmallButton::withSymbol(const QString& systemImage, const QString& title, std::function<void()> action, QWidget* parent)
{
    auto* button = new PanelSmallButton(QString(), std::move(action), parent);
    button->m_systemImage = systemImage;
    // The title goes only to the accessible name; m_title stays empty.
    button->setAccessibleName(title);
    return button;
}

void PanelSmallButton::setTitle(const QString& title)
{
    // An empty title goes through even when m_title is already empty, so the accessible name is
    // cleared with it.
    if (title == m_title && !title.isEmpty())
        return;
    m_title = title;
    setAccessibleName(title);
    // The width follows the title, so the layout has to ask for the size hint again.
    updateGeometry();
    update();
}

void PanelSmallButton::setDestructive(bool destructive)
{
    m_destructive = destructive;
    update();
}

QSize PanelSmallButton::sizeHint() const
{
    // A symbol button is 24 by 20 px. A title 40 px wide gives 40 + 2 * 8 = 56 px.
    if (!m_systemImage.isEmpty())
        return { smallButtonHeight + 4, smallButtonHeight };
    const QFontMetrics metrics(textStyleFont(TextStyle::caption, QFont::Medium));
    return { metrics.horizontalAdvance(m_title) + 2 * smallButtonPadding, smallButtonHeight };
}

void PanelSmallButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& c = WindowTheme::colors();
    // Inset by half a pixel, so a 1 px border centred on this edge stays inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor fill = isDown() ? c.secondaryFill : (isHovered() && isEnabled() ? c.tertiaryFill : c.quaternaryFill);
    paintRoundedShape(painter, box, smallButtonRadius, fill, c.separator, 1);
    QColor color = m_destructive ? c.red : c.label;
    // Disabled wins over destructive: the red gives way to the faint label colour.
    if (!isEnabled())
        color = c.tertiaryLabel;
    if (!m_systemImage.isEmpty()) {
        paintSymbol(painter, rect(), m_systemImage, color, 13);
    } else {
        painter.setFont(textStyleFont(TextStyle::caption, QFont::Medium));
        painter.setPen(color);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_title);
    }
    if (showsFocusRing())
        paintFocusRing(painter, box, smallButtonRadius);
}

} // namespace tolvo
