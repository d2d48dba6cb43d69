/*
 * Paints two small marks for modes: a branch symbol whose visibility follows the state it is
 * given, and a capsule tag with a fixed text that sizes itself to its words.
 */
#include "dataui/ModeIcon.h"

#include "ui/PanelPainting.h"
#include "ui/PanelText.h"
#include "ui/SymbolIcon.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QPainter>

namespace tolvo {

namespace {

// The size hint, the painting and the accessible name share this text, so the measured width fits
// the drawn word.
QString defaultModeTagText() { return localizedText("Default"); }

} // namespace

ModeIcon::ModeIcon(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(14, 14);
    setToolTip(plainTooltip(localizedText("Customizes some layers of the default layout")));
    // Hidden from the start to match m_shown; otherwise a first setState that asks for hidden
    // would return early and leave the symbol visible.
    setVisible(false);
}

void ModeIcon::setState(bool isDefault, bool hasForks)
{
    const bool shown = !isDefault && hasForks;
    if (shown == m_shown)
        return;
    m_shown = shown;
    setVisible(shown);
}

void ModeIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintSymbol(painter, rect(), QStringLiteral("arrow.triangle.branch"), WindowTheme::colors().accent, 10);
}

DefaultModeTag::DefaultModeTag(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(plainTooltip(localizedText("The layout is designed in this mode; empty cells in other modes show its values")));
    setAccessibleName(defaultModeTagText());
}

QSize DefaultModeTag::sizeHint() const
{
    // This must stay the font paintEvent uses, or the word may no longer fit its capsule.
    const QFontMetrics metrics(textStyleFont(TextStyle::caption2, QFont::DemiBold));
    // Adds 5 on the left and right and 1 above and below: a text 40 by 13 gives a tag 50 by 15.
    return { metrics.horizontalAdvance(defaultModeTagText()) + 2 * 5, metrics.height() + 2 * 1 };
}

void DefaultModeTag::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& c = WindowTheme::colors();
    const QRectF box = rect();
    paintRoundedShape(painter, box, box.height() / 2, c.tertiaryFill);
    painter.setFont(textStyleFont(TextStyle::caption2, QFont::DemiBold));
    painter.setPen(c.secondaryLabel);
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, defaultModeTagText());
}

} // namespace tolvo
