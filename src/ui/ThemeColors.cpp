#include "ui/ThemeColors.h"

namespace tolvo {

namespace {

QColor white(double alpha) { return QColor::fromRgbF(1, 1, 1, float(alpha)); }
QColor black(double alpha) { return QColor::fromRgbF(0, 0, 0, float(alpha)); }

ThemeColors makeLight()
{
    ThemeColors c;
    c.windowBackground = QColor(0xF5, 0xF5, 0xF7);
    c.canvasBackground = QColor(0xE9, 0xEA, 0xED);
    c.cardBackground = QColor(0xFF, 0xFF, 0xFF);
    c.label = black(0.85);
    c.secondaryLabel = black(0.50);
    c.tertiaryLabel = black(0.26);
    c.quaternaryLabel = black(0.10);
    c.fill = black(0.10);
    c.secondaryFill = black(0.08);
    c.tertiaryFill = black(0.05);
    c.quaternaryFill = black(0.03);
    c.quinaryFill = black(0.02);
    c.separator = black(0.10);
    c.accent = QColor(0x00, 0x7A, 0xFF);
    c.accentText = QColor(0xFF, 0xFF, 0xFF);
    c.orange = QColor(0xFF, 0x95, 0x00);
    c.red = QColor(0xFF, 0x3B, 0x30);
    c.green = QColor(0x34, 0xC7, 0x59);
    c.pink = QColor(0xFF, 0x2D, 0x55);
    c.cyan = QColor(0x55, 0xBE, 0xF0);
    c.focusRing = QColor(0x00, 0x64, 0xD1);
    c.shadow = black(0.15);
    return c;
}

ThemeColors makeDark()
{
    ThemeColors c;
    c.windowBackground = QColor(0x18, 0x19, 0x1C);
    c.canvasBackground = QColor(0x0F, 0x10, 0x12);
    c.cardBackground = QColor(0x2C, 0x2D, 0x32);
    c.label = white(0.85);
    c.secondaryLabel = white(0.55);
    c.tertiaryLabel = white(0.25);
    c.quaternaryLabel = white(0.10);
    c.fill = white(0.10);
    c.secondaryFill = white(0.08);
    c.tertiaryFill = white(0.06);
    c.quaternaryFill = white(0.04);
    c.quinaryFill = white(0.025);
    c.separator = white(0.10);
    c.accent = QColor(0x0A, 0x84, 0xFF);
    c.accentText = QColor(0xFF, 0xFF, 0xFF);
    c.orange = QColor(0xFF, 0x9F, 0x0A);
    c.red = QColor(0xFF, 0x45, 0x3A);
    c.green = QColor(0x30, 0xD1, 0x58);
    c.pink = QColor(0xFF, 0x37, 0x5F);
    c.cyan = QColor(0x5A, 0xC8, 0xF5);
    c.focusRing = QColor(0x3D, 0x9B, 0xFF);
    c.shadow = black(0.15);
    return c;
}

} // namespace

const ThemeColors& themeColors(Appearance appearance)
{
    static const ThemeColors light = makeLight();
    static const ThemeColors dark = makeDark();
    return appearance == Appearance::dark ? dark : light;
}

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

} // namespace tolvo
