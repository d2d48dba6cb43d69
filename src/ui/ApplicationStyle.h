#pragma once

#include <QProxyStyle>

class QAction;

namespace tolvo {

// The application's widget style: Fusion, whose menus draw the items of actions that destroy
// content in the destructive colour, so every menu follows one rule, and whose menu bar
// highlights the title that has the keys also while no menu is open. Its buttons, tool buttons
// and check boxes show the keys with the panels' focus ring rather than Fusion's faint frame; a
// dialog's default button is filled with the accent colour, and a dialog's buttons keep room
// around their faces for the ring.
class ApplicationStyle : public QProxyStyle {
public:
    ApplicationStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size, const QWidget* widget) const override;

private:
    bool drawButtonControl(ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
};

// Marks a menu item that deletes or removes content.
void markDestructive(QAction* action);
bool isDestructive(const QAction* action);

} // namespace tolvo
