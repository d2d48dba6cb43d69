/*
 * Draws a row of tabs and moves keyboard focus along it. The row keeps one button for each tab,
 * and setTabs copies the host's titles, symbols and selection into the buttons, reusing those it
 * has. A click goes out through onSelect with the button's index, while the painted selection
 * changes only when setTab is called again. Arrow keys move focus between the buttons without
 * reporting a selection.
 */
#include "ui/PanelTabs.h"

#include "ui/PanelPainting.h"
#include "ui/PanelText.h"
#include "ui/SymbolIcon.h"
#include "ui/TextStyle.h"
#include "ui/WindowFocus.h"
#include "ui/WindowTheme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <cmath>

namespace tolvo {

namespace {
// In pixels, read by both sizeHint and paintEvent, so that the width asked for follows what is
// drawn.
constexpr int tabIconSize = 14;
constexpr int iconGap = 5;
constexpr int tabDotSize = 12;
constexpr int dotGap = 6;
}

PanelTabButton::PanelTabButton(QWidget* parent)
    : PanelButton(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PanelTabButton::setTab(const QString& title, const QString& systemImage, PanelTabsContent content, bool selected, const QColor& dot)
{
    m_dot = dot;
    m_title = title;
    m_systemImage = systemImage;
    m_content = content;
    m_selected = selected;
    setAccessibleName(title);
    // Checked is how assistive technology hears of the selected tab; only the host changes it.
    setCheckable(true);
    setChecked(selected);
    updateGeometry();
    update();
}

QSize PanelTabButton::sizeHint() const
{
    // Measured in the heavier face of a selected tab, so selecting a tab does not change the width
    // it asks for.
    const QFontMetrics metrics(textStyleFont(TextStyle::callout, QFont::DemiBold));
    int width = 12;
    if (m_content != PanelTabsContent::titleOnly)
        width += m_dot.isValid() ? tabDotSize : tabIconSize;
    // With a title 50 px wide, a symbol gives 12 + 14 + 5 + 50 = 81 px and a dot 12 + 12 + 6 + 50
    // = 80 px.
    if (m_content != PanelTabsContent::iconOnly)
        width += metrics.horizontalAdvance(m_title) + (m_content == PanelTabsContent::iconAndTitle ? (m_dot.isValid() ? dotGap : iconGap) : 0);
    return { width, std::max(24, metrics.height() + 10) };
}

QSize PanelTabButton::minimumSizeHint() const
{
    // Far narrower than the hint: a crowded row may squeeze a tab to 24 px, and paintEvent then
    // cuts the title.
    return { 24, sizeHint().height() };
}

QPainterPath PanelTabButton::shape() const
{
    return continuousRoundedRect(rect(), 6);
}

void PanelTabButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& c = WindowTheme::colors();
    // Dims all that follows, until the opacity is reset before the focus ring.
    if (!isEnabled())
        painter.setOpacity(0.35);
    const QRectF r = rect();
    if (m_selected) {
        // A soft shadow half a pixel down, then the card.
        paintRoundedShape(painter, r.translated(0, 0.5), 6, c.shadow);
        paintRoundedShape(painter, r, 6, c.cardBackground);
    } else if (isHovered() && isEnabled()) {
        paintRoundedShape(painter, r, 6, c.quaternaryFill);
    }
    // The title is measured and drawn in the same font, which is heavier for the selected tab.
    const QFont font = textStyleFont(TextStyle::callout, m_selected ? QFont::DemiBold : QFont::Normal);
    const QColor color = m_selected ? c.accent : c.secondaryLabel;
    const QFontMetricsF metrics(font);
    const bool showDot = m_content != PanelTabsContent::titleOnly && m_dot.isValid();
    const bool showIcon = m_content != PanelTabsContent::titleOnly && (showDot || !m_systemImage.isEmpty());
    const bool showTitle = m_content != PanelTabsContent::iconOnly;
    const qreal iconSize = showDot ? tabDotSize : tabIconSize;
    const qreal gap = showDot ? dotGap : iconGap;
    const int available = width() - 6;
    // Fractional advances, rounded up, so a title that fits is never cut.
    qreal textWidth = showTitle ? std::ceil(metrics.horizontalAdvance(m_title)) + 1 : 0;
    qreal total = (showIcon ? iconSize : 0) + (showIcon && showTitle ? gap : 0) + textWidth;
    // Only the title gives way; the symbol and gap keep their size. In a tab 80 px wide 74 are
    // available: a 14 px symbol, a 5 px gap and 70 px of text make 89, so the text is cut to 55.
    if (total > available && showTitle) {
        textWidth = std::max<qreal>(0, textWidth - (total - available));
        total = available;
    }
    // Symbol, gap and title are centred as one group, with at least 3 px left at each side once
    // the title has been cut to fit.
    qreal x = (width() - total) / 2.0;
    if (showDot) {
        // The colour itself, opaque, ringed inside by a faint line of the label colour.
        const QRectF dot(x, (height() - iconSize) / 2.0, iconSize, iconSize);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(m_dot.red(), m_dot.green(), m_dot.blue()));
        painter.drawEllipse(dot);
        painter.setPen(QPen(withOpacity(c.label, 0.2), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(dot.adjusted(0.5, 0.5, -0.5, -0.5));
        x += iconSize + (showTitle ? gap : 0);
    } else if (showIcon) {
        paintSymbol(painter, QRectF(x, 0, tabIconSize, height()), m_systemImage, color, tabIconSize);
        x += tabIconSize + (showTitle ? iconGap : 0);
    }
    if (showTitle) {
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(QRectF(x, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
            metrics.elidedText(m_title, Qt::ElideRight, textWidth));
    }
    painter.setOpacity(1);
    if (showsFocusRing())
        paintFocusRing(painter, r, 6);
}

void PanelTabButton::keyPressEvent(QKeyEvent* event)
{
    // Arrows move focus along the row, skipping disabled tabs.
    const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    auto* row = qobject_cast<PanelTabsWidget*>(parentWidget());
    // Other keys, and a button whose parent is not a tab row, get the base class's handling.
    if (step == 0 || !row) {
        PanelButton::keyPressEvent(event);
        return;
    }
    int index = -1;
    for (int i = 0; i < row->count(); ++i) {
        if (row->tabButton(i) == this)
            index = i;
    }
    // The search starts beside this tab and stops at the first enabled one. With tab 2 of 0 to 3
    // disabled, Right on tab 1 focuses tab 3. It does not wrap, so at either end focus stays where
    // it is.
    for (int i = index + step; i >= 0 && i < row->count(); i += step) {
        if (row->tabButton(i)->isEnabled()) {
            row->tabButton(i)->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    // Accepted even when focus did not move, so the arrow key does not go on to a parent widget.
    event->accept();
}

PanelTabsWidget::PanelTabsWidget(QWidget* parent)
    : QWidget(parent)
{
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->setSpacing(2);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A tab that goes hands the keys to its neighbour.
    setProperty(keyGroupProperty, true);
}

void PanelTabsWidget::setTabs(const QList<Tab>& tabs, PanelTabsContent content, int selectedIndex)
{
    // Surplus buttons go from the end, so the others keep their indices.
    while (int(m_buttons.size()) > tabs.size()) {
        delete m_buttons.back();
        m_buttons.pop_back();
    }
    while (int(m_buttons.size()) < tabs.size()) {
        auto* button = new PanelTabButton(this);
        // The captured index stays right for the button's whole life, because buttons are added
        // and removed only at the end.
        const int index = int(m_buttons.size());
        connect(button, &QAbstractButton::clicked, this, [this, index] {
            if (onSelect)
                onSelect(index);
        });
        // The same stretch for each button shares the row's spare width among them.
        m_layout->addWidget(button, 1);
        m_buttons.push_back(button);
    }
    // An index that matches no tab, such as -1, leaves them all unselected.
    m_selected = selectedIndex;
    for (int i = 0; i < tabs.size(); ++i) {
        const Tab& tab = tabs[i];
        PanelTabButton* button = m_buttons[i];
        button->setTab(tab.title, tab.systemImage, content, i == selectedIndex, tab.dot);
        button->setEnabled(tab.isEnabled);
        // Set on each refresh, also when empty, so a reused button does not keep the tooltip of
        // the tab it showed before.
        button->setToolTip(!tab.hasTooltip ? QString() : plainTooltip(tab.help.isEmpty() ? tab.title : tab.help));
    }
}

void PanelTabsWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A parent paints before its children, so this is the track beneath the tabs; the layout's 2
    // px margins leave it visible around them.
    paintRoundedShape(painter, rect(), 8, WindowTheme::colors().tertiaryFill);
}

} // namespace tolvo
