/*
 * Draws and places the small controls at the end of a scene tree row, and the text of an empty
 * scene. TreeRowTrailing makes the plus or three hidden badges once, then shows and places the
 * badges as their count changes; it passes hover on to the plus and the toggles. What the plus
 * offers and what a badge does are left to the callbacks fillMenu and action, which may be empty.
 */
#include "sidebar/SceneTreeAccessories.h"

#include "sidebar/TreeRow.h"
#include "sidebar/TreeToggleButton.h"
#include "ui/PanelPainting.h"
#include "ui/PanelText.h"
#include "ui/SymbolIcon.h"
#include "ui/TextStyle.h"
#include "ui/WindowFocus.h"
#include "ui/WindowTheme.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace tolvo {

SceneAddMenuButton::SceneAddMenuButton(QWidget* parent)
    : PanelButton(parent)
{
    setFixedSize(20, 20);
    setToolTip(plainTooltip(localizedText("Add a layer to this scene")));
    setAccessibleName(localizedText("Add Layer"));
    connect(this, &QAbstractButton::clicked, this, [this] { openMenu(); });
    // Starts the button undrawn, click-through and out of the Tab order, in step with
    // m_rowHovered.
    setRowHovered(false);
}

void SceneAddMenuButton::setRowHovered(bool hovered)
{
    m_rowHovered = hovered;
    // Invisible, it lets clicks through to the row but keeps its place.
    setAttribute(Qt::WA_TransparentForMouseEvents, !hovered);
    setFocusPolicy(hovered ? Qt::TabFocus : Qt::NoFocus);
    if (!hovered)
        handOffKeys(this);
    update();
}

// popup() returns at once, so the caller gets a menu that is still open. Closing deletes it, so
// the pointer must not be used after that.
QMenu* SceneAddMenuButton::openMenu()
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Filled before popup(), which places the menu by the size its entries give it.
    if (fillMenu)
        fillMenu(*menu);
    menu->popup(mapToGlobal(QPoint(0, height())));
    return menu;
}

void SceneAddMenuButton::paintEvent(QPaintEvent*)
{
    if (!m_rowHovered)
        return;
    QPainter painter(this);
    const ThemeColors& c = WindowTheme::colors();
    if (isDown())
        paintRoundedShape(painter, rect(), 5, c.tertiaryFill);
    paintSymbol(painter, rect(), QStringLiteral("plus"), isOnDropTargetRow(this) ? c.accentText : c.secondaryLabel, 12);
    if (showsFocusRing())
        paintFocusRing(painter, rect(), 5);
}

LayerBadgeView::LayerBadgeView(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(20, 20);
}

void LayerBadgeView::set(const QString& systemImage, const QColor& color, const QString& tooltip, const QString& accessibleName, bool clickable)
{
    m_systemImage = systemImage;
    m_color = color;
    m_clickable = clickable;
    setToolTip(plainTooltip(tooltip));
    setAccessibleName(accessibleName);
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void LayerBadgeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor color = m_color;
    if (m_pressed)
        color = withOpacity(color, 0.6);
    paintSymbol(painter, rect(), m_systemImage, color, 11);
}

void LayerBadgeView::mousePressEvent(QMouseEvent* event)
{
    // An ignored press goes on to the parent widget, so a plain badge does not block its row. Once
    // a press is accepted, Qt sends the release here too, even from outside the badge.
    if (!m_clickable || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    update();
}

void LayerBadgeView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_clickable || !m_pressed) {
        event->ignore();
        return;
    }
    m_pressed = false;
    update();
    // Letting go outside the badge calls the click off. The pressed look is already cleared when
    // the action runs.
    if (rect().contains(event->position().toPoint()) && action)
        action();
}

TreeRowTrailing::TreeRowTrailing(bool sceneRow, QWidget* parent)
    : QWidget(parent)
{
    // Made in the order they are drawn, so Tab walks them from the leading one.
    if (sceneRow) {
        m_addMenu = new SceneAddMenuButton(this);
    } else {
        for (int i = 0; i < 3; ++i) {
            auto* badge = new LayerBadgeView(this);
            badge->hide();
            m_badges.push_back(badge);
        }
    }
    m_lock = new TreeToggleButton(this);
    m_visibility = new TreeToggleButton(this);
    resize(sizeHint());
    layoutControls();
}

std::vector<LayerBadgeView*> TreeRowTrailing::visibleBadges() const
{
    return std::vector<LayerBadgeView*>(m_badges.begin(), m_badges.begin() + m_badgeCount);
}

// The count runs from 0 to 3 on a layer row; a scene row has no badges, so only 0 fits there.
void TreeRowTrailing::setBadgeCount(int count)
{
    if (count == m_badgeCount)
        return;
    m_badgeCount = count;
    for (int i = 0; i < int(m_badges.size()); ++i)
        m_badges[i]->setVisible(i < count);
    resize(sizeHint());
    // A widget not yet shown gets its resize event later, so the controls are placed here at once.
    layoutControls();
    updateGeometry();
}

void TreeRowTrailing::setRowHovered(bool hovered)
{
    if (m_addMenu)
        m_addMenu->setRowHovered(hovered);
    m_lock->setRowHovered(hovered);
    m_visibility->setRowHovered(hovered);
}

QSize TreeRowTrailing::sizeHint() const
{
    // The 2 are the toggles. A scene row has 3 controls, 3 * 20 + 2 * 2 = 64 wide; a layer row
    // takes 42 without badges and 108 with three.
    const int count = (m_addMenu ? 1 : m_badgeCount) + 2;
    return { count * 20 + (count - 1) * 2, 20 };
}

void TreeRowTrailing::resizeEvent(QResizeEvent*)
{
    layoutControls();
}

void TreeRowTrailing::layoutControls()
{
    int x = 0;
    auto place = [&](QWidget* widget) {
        widget->setGeometry(x, (height() - 20) / 2, 20, 20);
        // 20 for the control and 2 for the gap, which must agree with sizeHint(). The lock thus
        // lies at x 0 without badges and at 44 with two.
        x += 22;
    };
    if (m_addMenu)
        place(m_addMenu);
    for (int i = 0; i < m_badgeCount; ++i)
        place(m_badges[i]);
    place(m_lock);
    place(m_visibility);
}

EmptySceneRow::EmptySceneRow(QWidget* parent)
    : QWidget(parent)
{
    // The words are painted, not held by a label, so assistive tools need them as a name.
    setAccessibleName(text());
}

QString EmptySceneRow::text() const
{
    return localizedText("Empty scene");
}

void EmptySceneRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(textStyleFont(TextStyle::callout));
    painter.setPen(WindowTheme::colors().tertiaryLabel);
    painter.drawText(rect().adjusted(60, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

} // namespace tolvo
