#include "sidebar/TreeToggleButton.h"

#include "sidebar/TreeRow.h"
#include "ui/PanelPainting.h"
#include "ui/PanelText.h"
#include "ui/SymbolIcon.h"
#include "ui/WindowFocus.h"
#include "ui/WindowTheme.h"

#include <QPainter>

namespace tolvo {

TreeToggleButton::TreeToggleButton(QWidget* parent)
    : PanelButton(parent)
{
    setFixedSize(side, side);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action)
            action();
    });
    updateShown();
}

void TreeToggleButton::set(const QString& label, const QString& systemImage, bool isActive)
{
    if (label != m_label) {
        m_label = label;
        setAccessibleName(label);
        setToolTip(plainTooltip(label));
    }
    if (systemImage != m_systemImage || isActive != m_active) {
        m_systemImage = systemImage;
        m_active = isActive;
        updateShown();
        update();
    }
}

void TreeToggleButton::setRowHovered(bool hovered)
{
    if (hovered == m_rowHovered)
        return;
    m_rowHovered = hovered;
    updateShown();
    update();
}

void TreeToggleButton::updateShown()
{
    // An invisible toggle lets the click fall through to its row.
    setAttribute(Qt::WA_TransparentForMouseEvents, !isShown());
    setFocusPolicy(isShown() ? Qt::TabFocus : Qt::NoFocus);
    // Unseen, it must not keep the keys: the next Space would lock or hide what nobody sees.
    if (!isShown())
        handOffKeys(this);
}

void TreeToggleButton::paintEvent(QPaintEvent*)
{
    if (!isShown())
        return;
    QPainter painter(this);
    const ThemeColors& c = WindowTheme::colors();
    if (isDown())
        paintRoundedShape(painter, rect(), 5, c.tertiaryFill);
    const QColor color = isOnDropTargetRow(this) ? c.accentText : m_active ? c.label : c.secondaryLabel;
    paintSymbol(painter, rect(), m_systemImage, color, 13);
    if (showsFocusRing())
        paintFocusRing(painter, rect(), 5);
}

} // namespace tolvo
