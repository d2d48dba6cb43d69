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
