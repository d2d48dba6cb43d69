#include "ui/ApplicationStyle.h"

#include "ui/WindowTheme.h"

#include <QAction>
#include <QMenu>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

namespace tolvo {

namespace {

constexpr const char* destructiveProperty = "destructive";

} // namespace

ApplicationStyle::ApplicationStyle()
    : QProxyStyle(QStyleFactory::create("Fusion"))
{
}

void ApplicationStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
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

void markDestructive(QAction* action)
{
    action->setProperty(destructiveProperty, true);
}

bool isDestructive(const QAction* action)
{
    return action->property(destructiveProperty).toBool();
}

} // namespace tolvo
