#include "ui/WindowTheme.h"

#include "ui/ApplicationStyle.h"
#include "ui/ColorContrast.h"
#include "ui/PanelAccessibility.h"
#include "ui/SymbolIcon.h"
#include "ui/TextStyle.h"

#include <QApplication>

namespace tolvo::WindowTheme {

namespace {

void applyPalette(Appearance appearance)
{
    QApplication::setPalette(palette(appearance));
}

} // namespace

void install()
{
    QApplication::setStyle(new ApplicationStyle);
    installSymbolIconTheme();
    installPanelAccessibility();
    QApplication::setFont(textStyleFont(TextStyle::body));
    AppearanceMonitor& monitor = AppearanceMonitor::shared();
    applyPalette(monitor.appearance());
    QObject::connect(&monitor, &AppearanceMonitor::appearanceChanged, qApp, [](Appearance appearance) {
        applyPalette(appearance);
    });
}

Appearance appearance()
{
    return AppearanceMonitor::shared().appearance();
}

const ThemeColors& colors()
{
    return themeColors(appearance());
}

QColor windowBackground() { return colors().windowBackground; }
QColor canvasBackground() { return colors().canvasBackground; }
QColor cardBackground() { return colors().cardBackground; }

QPalette palette(Appearance appearance)
{
    const ThemeColors& c = themeColors(appearance);
    const bool dark = appearance == Appearance::dark;
    // Palette roles want opaque colours: the translucent label levels are flattened over the window.
    const auto over = flattened;
    const QColor text = over(c.label, c.windowBackground);
    const QColor secondary = over(c.secondaryLabel, c.windowBackground);
    const QColor disabled = over(c.tertiaryLabel, c.windowBackground);
    const QColor field = dark ? over(c.fill, c.windowBackground) : c.cardBackground;

    QPalette p;
    p.setColor(QPalette::Window, c.windowBackground);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, field);
    p.setColor(QPalette::AlternateBase, over(c.quaternaryFill, field));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, over(c.secondaryFill, c.windowBackground));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, c.red);
    p.setColor(QPalette::ToolTipBase, c.cardBackground);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, secondary);
    p.setColor(QPalette::Highlight, c.accent);
    p.setColor(QPalette::HighlightedText, c.accentText);
    p.setColor(QPalette::Link, c.accent);
    p.setColor(QPalette::LinkVisited, c.accent);
    p.setColor(QPalette::Light, over(c.fill, c.windowBackground).lighter(130));
    p.setColor(QPalette::Midlight, over(c.secondaryFill, c.windowBackground));
    p.setColor(QPalette::Mid, over(c.fill, c.windowBackground));
    p.setColor(QPalette::Dark, over(c.separator, c.windowBackground).darker(130));
    p.setColor(QPalette::Shadow, Qt::black);
    for (auto role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText })
        p.setColor(QPalette::Disabled, role, disabled);
    p.setColor(QPalette::Disabled, QPalette::Highlight, secondary);
    return p;
}

} // namespace tolvo::WindowTheme
