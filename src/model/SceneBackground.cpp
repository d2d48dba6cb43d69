#include "model/SceneBackground.h"

#include "platform/localized/Localized.h"

#include <array>
#include <cmath>

namespace tolvo {

namespace {

void hashGradientStop(Hasher& hasher, const GradientStop& stop)
{
    hashColorComponents(hasher, stop.color);
    hasher.combine(stop.location);
}

void hashGradient(Hasher& hasher, const BackgroundGradient& gradient)
{
    hasher.combine(gradient.stops.size());
    for (const GradientStop& stop : gradient.stops)
        hashGradientStop(hasher, stop);
    hasher.combine(gradient.angle);
}


} // namespace

Color BackgroundGradient::averageColor() const
{
    if (stops.empty())
        return Color(0, 0, 0);
    Color sum(0, 0, 0);
    for (const GradientStop& stop : stops)
        sum += stop.color;
    return sum / static_cast<float>(stops.size());
}

BackgroundGradient BackgroundGradient::evenlySpaced(const std::vector<Color>& colors, float angle)
{
    BackgroundGradient gradient;
    gradient.angle = angle;
    const std::size_t n = colors.size();
    if (n == 0)
        return gradient;
    const float divisor = n > 2 ? static_cast<float>(n - 1) : 1.0f;
    for (std::size_t i = 0; i < n; ++i)
        gradient.stops.push_back({ colors[i], static_cast<float>(i) / divisor });
    return gradient;
}

BackgroundGradient::LinearGradient BackgroundGradient::linearGradient() const
{
    LinearGradient result {};
    for (const GradientStop& stop : stops)
        result.stops.push_back({ stop.color.r, stop.color.g, stop.color.b, 1.0, stop.location });
    const double r = static_cast<double>(angle) * 3.141592653589793 / 180.0;
    result.startX = 0.5 - 0.5 * std::sin(r);
    result.startY = 0.5 + 0.5 * std::cos(r);
    result.endX = 0.5 + 0.5 * std::sin(r);
    result.endY = 0.5 - 0.5 * std::cos(r);
    return result;
}

const SceneBackground& SceneBackground::defaultValue()
{
    static const SceneBackground value = SceneBackground::color(BackgroundPresets::colors()[1].color);
    return value;
}

std::string title(BackgroundKind kind)
{
    switch (kind) {
    case BackgroundKind::color: return localized("Color");
    case BackgroundKind::gradient: return localized("Gradient");
    case BackgroundKind::image: return localized("Image");
    case BackgroundKind::pattern: return localized("Pattern");
    case BackgroundKind::transparent: return localized("None");
    }
    return {};
}

const std::vector<BackgroundKind>& allBackgroundKinds()
{
    static const std::vector<BackgroundKind> kinds { BackgroundKind::color, BackgroundKind::gradient, BackgroundKind::image,
        BackgroundKind::pattern, BackgroundKind::transparent };
    return kinds;
}

SceneBackground converted(const SceneBackground& background, BackgroundKind kind)
{
    if (kind == BackgroundKind::gradient && background.isColor())
        return SceneBackground::gradient(BackgroundPresets::gradients().front().gradient);
    if (kind == BackgroundKind::color && background.isGradient()) {
        const BackgroundGradient& gradient = *background.gradientValue();
        return SceneBackground::color(gradient.stops.empty() ? gradient.averageColor() : gradient.stops.front().color);
    }
    return background;
}

namespace BackgroundPresets {

const std::vector<NamedColor>& colors()
{
    static const std::vector<NamedColor> list = [] {
        const std::array<std::pair<const char*, std::uint32_t>, 10> table { {
            { "Snow", 0xFFFFFF }, { "Porcelain", 0xF4F2EE }, { "Linen", 0xEAE3D8 }, { "Mist", 0xDCE3EA },
            { "Sage", 0xC6D1C2 }, { "Dusty Rose", 0xCDAEA8 }, { "Slate", 0x7E8DA0 }, { "Forest", 0x3E5147 },
            { "Graphite", 0x2A2C31 }, { "Ink", 0x111215 },
        } };
        std::vector<NamedColor> result;
        for (const auto& [name, hex] : table)
            result.push_back({ localized(name), colorFromHex(hex) });
        return result;
    }();
    return list;
}

const std::vector<NamedGradient>& gradients()
{
    static const std::vector<NamedGradient> list = [] {
        struct Entry {
            const char* name;
            std::vector<std::uint32_t> colors;
            float angle;
        };
        const std::vector<Entry> table {
            { "Pearl", { 0xFFFFFF, 0xE9ECF1 }, 180 },
            { "Champagne", { 0xFCF6EE, 0xE8D6BF }, 180 },
            { "Morning Mist", { 0xF1F5FA, 0xC9D7E8 }, 160 },
            { "Blush", { 0xFBEDE8, 0xE6C3CC }, 160 },
            { "Sage Haze", { 0xE8EEE3, 0xB4C6AF }, 180 },
            { "Lilac Dusk", { 0xE6E0F4, 0xC2B6E2, 0x948BC4 }, 165 },
            { "Golden Hour", { 0xF8D9B6, 0xE59C8E, 0xA9688A }, 180 },
            { "Deep Sea", { 0x6C9CC2, 0x2B4A6E }, 160 },
            { "Aurora", { 0x2F6B62, 0x1C3F57, 0x1B2340 }, 200 },
            { "Midnight", { 0x2B2E37, 0x0C0D11 }, 180 },
        };
        std::vector<NamedGradient> result;
        for (const Entry& entry : table) {
            std::vector<Color> colors;
            for (std::uint32_t hex : entry.colors)
                colors.push_back(colorFromHex(hex));
            result.push_back({ localized(entry.name), BackgroundGradient::evenlySpaced(colors, entry.angle) });
        }
        return result;
    }();
    return list;
}

} // namespace BackgroundPresets

namespace coding {

Json Coder<GradientStop>::encode(const GradientStop& stop)
{
    return Json { { "color", vector3(stop.color.r, stop.color.g, stop.color.b) }, { "location", number(stop.location) } };
}

GradientStop Coder<GradientStop>::decode(const Decoder& d)
{
    const auto c = d["color"].vector3f();
    return { Color(c[0], c[1], c[2]), d.get<float>("location") };
}

Json Coder<BackgroundGradient>::encode(const BackgroundGradient& gradient)
{
    return Json { { "stops", encodeArray(gradient.stops) }, { "angle", number(gradient.angle) } };
}

BackgroundGradient Coder<BackgroundGradient>::decode(const Decoder& d)
{
    BackgroundGradient gradient;
    gradient.stops = d["stops"].array<GradientStop>();
    gradient.angle = d.get<float>("angle");
    return gradient;
}

Json Coder<SceneBackground>::encode(const SceneBackground& background)
{
    if (const Color* color = background.colorValue())
        return payloadCase("color", vector3(color->r, color->g, color->b));
    return payloadCase("gradient", Coder<BackgroundGradient>::encode(*background.gradientValue()));
}

SceneBackground Coder<SceneBackground>::decode(const Decoder& d)
{
    const auto [name, payload] = d.payloadCase({ "color", "gradient" });
    if (name == "color") {
        const auto c = payload.vector3f();
        return SceneBackground::color(Color(c[0], c[1], c[2]));
    }
    return SceneBackground::gradient(payload.decode<BackgroundGradient>());
}

} // namespace coding

} // namespace tolvo

std::size_t std::hash<tolvo::GradientStop>::operator()(const tolvo::GradientStop& stop) const noexcept
{
    tolvo::Hasher hasher;
    tolvo::hashGradientStop(hasher, stop);
    return hasher.finalize();
}

std::size_t std::hash<tolvo::BackgroundGradient>::operator()(const tolvo::BackgroundGradient& gradient) const noexcept
{
    tolvo::Hasher hasher;
    tolvo::hashGradient(hasher, gradient);
    return hasher.finalize();
}

std::size_t std::hash<tolvo::SceneBackground>::operator()(const tolvo::SceneBackground& background) const noexcept
{
    tolvo::Hasher hasher;
    if (const tolvo::Color* color = background.colorValue()) {
        hasher.combine(0);
        tolvo::hashColorComponents(hasher, *color);
    } else {
        hasher.combine(1);
        tolvo::hashGradient(hasher, *background.gradientValue());
    }
    return hasher.finalize();
}
