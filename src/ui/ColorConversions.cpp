#include "ui/ColorConversions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tolvo {

namespace {

unsigned hexByte(float component)
{
    // "Not above zero" also catches NaN, which would be undefined as an integer.
    if (!(component > 0.0f))
        return 0;
    const float scaled = std::min(component, 1.0f) * 255.0f;
    return static_cast<unsigned>(std::round(scaled));
}

} // namespace

QColor colorFromComponents(const Color& color)
{
    return QColor::fromRgbF(color.r, color.g, color.b, 1.0f);
}

std::optional<Color> componentsFromColor(const QColor& color)
{
    if (!color.isValid())
        return std::nullopt;
    if (color.spec() == QColor::ExtendedRgb)
        return Color(color.redF(), color.greenF(), color.blueF());
    const QColor rgb = color.toRgb();
    return Color(static_cast<float>(rgb.redF()), static_cast<float>(rgb.greenF()), static_cast<float>(rgb.blueF()));
}

bool writePickedColor(const QColor& picked, const std::function<void(Color)>& write)
{
    const std::optional<Color> components = componentsFromColor(picked);
    if (!components)
        return false;
    write(*components);
    return true;
}

std::string colorHexString(const Color& color)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", hexByte(color.r), hexByte(color.g), hexByte(color.b));
    return text;
}

} // namespace tolvo
