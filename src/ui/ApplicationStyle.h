#pragma once

#include <QProxyStyle>

class QAction;

namespace tolvo {

// The application's widget style: Fusion, whose menus draw the items of actions that destroy
// content in the destructive colour, so every menu follows one rule, and whose menu bar
// highlights the title that has the keys also while no menu is open.
class ApplicationStyle : public QProxyStyle {
public:
    ApplicationStyle();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
};

// Marks a menu item that deletes or removes content.
void markDestructive(QAction* action);
bool isDestructive(const QAction* action);

} // namespace tolvo
