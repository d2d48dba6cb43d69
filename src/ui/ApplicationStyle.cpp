#include "ui/ApplicationStyle.h"

#include "ui/ColorContrast.h"
#include "ui/DefaultPushButton.h"
#include "ui/PanelPainting.h"
#include "ui/WindowFocus.h"
#include "ui/WindowTheme.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionMenuItem>
#include <QStyleOptionToolButton>

namespace tolvo {

namespace {

constexpr const char* destructiveProperty = "destructive";

// The corners of a push button's face and of a tool button's; the room a toolbar's button keeps
// around its face for the ring and the gap that sets the ring off a face shown pressed or on.
constexpr qreal buttonFaceRadius = 3;
constexpr qreal toolButtonRadius = 3;
constexpr int toolButtonRingRoom = int(focusRingOutset);

// Whether the control drawn has the keys and the keyboard brought them, the only time a ring shows.
bool showsRing(const QStyleOption* option, const QWidget* widget)
{
    if (!(option->state & QStyle::State_HasFocus))
        return false;
    return widget ? showsKeyboardFocus(widget) : bool(option->state & QStyle::State_KeyboardFocusChange);
}

// A default button's face: the accent colour, darker while pressed; the quiet fill when disabled.
void paintDefaultFace(QPainter& painter, const QRectF& face, QStyle::State state)
{
    const ThemeColors& colors = WindowTheme::colors();
    if (!(state & QStyle::State_Enabled)) {
        paintRoundedShape(painter, face, buttonFaceRadius, colors.tertiaryFill);
        return;
    }
    const QColor edge = colors.accent.darker(115);
    paintRoundedShape(painter, face, buttonFaceRadius, (state & QStyle::State_Sunken) ? edge : colors.accent, edge, 1);
}

} // namespace

ApplicationStyle::ApplicationStyle()
    : QProxyStyle(QStyleFactory::create("Fusion"))
{
}

void ApplicationStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    // A button drawn by a style sheet asks for the frame around its contents; it gets the ring
    // around its whole shape.
    if (element == PE_FrameFocusRect && qobject_cast<const QAbstractButton*>(widget)) {
        if (showsRing(option, widget))
            paintFocusRing(*painter, QRectF(widget->rect()), buttonFaceRadius + focusRingWidth);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

bool ApplicationStyle::drawButtonControl(ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (!button)
        return false;
    if (element == CE_PushButton) {
        // Fusion outlines the button that has the keys as it outlines the default one, and the
        // button with the keys is Qt's default for the moment: neither says where the keys are.
        QStyleOptionButton plain(*button);
        plain.state &= ~State_HasFocus;
        plain.features &= ~QStyleOptionButton::DefaultButton;
        const int room = (button->features & QStyleOptionButton::AutoDefaultButton) ? proxy()->pixelMetric(PM_ButtonDefaultIndicator, button, widget) : 0;
        const QRectF face = QRectF(button->rect).adjusted(room, room, -room, -room);
        // Qt's own dialogs mark no default of ours: theirs is the one Qt holds while no button
        // has the keys.
        const bool isDefault = isDialogDefault(widget) || ((button->features & QStyleOptionButton::DefaultButton) && !(button->state & State_HasFocus));
        if (isDefault && !(button->features & QStyleOptionButton::Flat)) {
            paintDefaultFace(*painter, face, plain.state);
            const ThemeColors& colors = WindowTheme::colors();
            QStyleOptionButton label(plain);
            label.rect = proxy()->subElementRect(SE_PushButtonContents, &plain, widget);
            label.palette.setColor(QPalette::ButtonText, colors.accentText);
            label.palette.setColor(QPalette::Disabled, QPalette::ButtonText, flattened(colors.tertiaryLabel, colors.windowBackground));
            proxy()->drawControl(CE_PushButtonLabel, &label, painter, widget);
        } else {
            QProxyStyle::drawControl(element, &plain, painter, widget);
        }
        if (showsRing(button, widget)) {
            if (room >= focusRingOutset)
                paintFocusRingAround(*painter, face, buttonFaceRadius);
            else
                paintFocusRing(*painter, QRectF(button->rect), buttonFaceRadius + focusRingWidth);
        }
        return true;
    }
    if (element == CE_CheckBox) {
        // The ring takes the place of the box's edge: the box fills its control's height.
        QStyleOptionButton plain(*button);
        plain.state &= ~State_HasFocus;
        QProxyStyle::drawControl(element, &plain, painter, widget);
        if (showsRing(button, widget))
            paintFocusRing(*painter, QRectF(proxy()->subElementRect(SE_CheckBoxIndicator, button, widget)), 3);
        return true;
    }
    return false;
}

void ApplicationStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    if (drawButtonControl(element, option, painter, widget))
        return;
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    const auto* menu = qobject_cast<const QMenu*>(widget);
    if (element == CE_MenuItem && item && menu && (item->state & State_Enabled)) {
        // The option names no action; the menu draws each item in its action's place.
        if (const QAction* action = menu->actionAt(item->rect.center()); action && isDestructive(action)) {
            QStyleOptionMenuItem destructive(*item);
            const QColor red = WindowTheme::colors().red;
            for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
                for (const QPalette::ColorRole role : { QPalette::Text, QPalette::ButtonText, QPalette::WindowText })
                    destructive.palette.setColor(group, role, red);
                destructive.palette.setColor(group, QPalette::Highlight, red);
            }
            QProxyStyle::drawControl(element, &destructive, painter, widget);
            return;
        }
    }
    if (element == CE_MenuBarItem && item && (item->state & State_Selected) && !(item->state & State_Sunken) && widget && widget->hasFocus()) {
        // The menu bar holds the keys (a lone Alt, a menu closed by Escape) with no menu open:
        // Fusion draws a title highlighted only while its menu is open, so the one the arrows and
        // Return act on would not show.
        QStyleOptionMenuItem current(*item);
        current.state |= State_Sunken;
        QProxyStyle::drawControl(element, &current, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void ApplicationStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const
{
    const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    if (control == CC_ToolButton && tool) {
        // Fusion's frame inside the button is faint and crowds the symbol: the ring goes round
        // it. A toolbar's button is drawn inside the room kept for the ring, which keeps a gap
        // from a face shown on or pressed.
        QStyleOptionToolButton plain(*tool);
        plain.state &= ~State_HasFocus;
        const int room = (tool->state & State_AutoRaise) ? toolButtonRingRoom : 0;
        plain.rect.adjust(room, room, -room, -room);
        QProxyStyle::drawComplexControl(control, &plain, painter, widget);
        if (showsRing(tool, widget)) {
            if (room > 0)
                paintFocusRingAround(*painter, QRectF(plain.rect), toolButtonRadius);
            else
                paintFocusRing(*painter, QRectF(tool->rect), toolButtonRadius + focusRingWidth);
        }
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

int ApplicationStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    // Qt keeps this room around the buttons of a dialog, for the mark of the one Return presses:
    // the focus ring goes there.
    if (metric == PM_ButtonDefaultIndicator)
        return int(focusRingOutset);
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QSize ApplicationStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size, const QWidget* widget) const
{
    QSize fitted = QProxyStyle::sizeFromContents(type, option, size, widget);
    // A toolbar's button draws its ring on its edge: a little room keeps the ring off its symbol.
    if (type == CT_ToolButton && (option->state & State_AutoRaise))
        fitted += QSize(2 * toolButtonRingRoom, 2 * toolButtonRingRoom);
    return fitted;
}

void markDestructive(QAction* action)
{
    action->setProperty(destructiveProperty, true);
}

bool isDestructive(const QAction* action)
{
    return action->property(destructiveProperty).toBool();
}

} // namespace tolvo
