#pragma once

#include "model/Color.h"
#include "model/NamedColor.h"
#include "platform/coding/Coding.h"
#include "platform/coding/EnumNames.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tolvo {

struct GradientStop {
    Color color { 0, 0, 0 };
    float location = 0;

    friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

// A linear gradient; the stops keep the order given, not sorted by location.
struct BackgroundGradient {
    std::vector<GradientStop> stops;
    float angle = 180; // degrees; 180 runs from top to bottom

    friend bool operator==(const BackgroundGradient&, const BackgroundGradient&) = default;

    // The mean of the stops' colours, black when there are none.
    Color averageColor() const;
    // n colours at equal steps from 0 to 1 (one colour sits at 0).
    static BackgroundGradient evenlySpaced(const std::vector<Color>& colors, float angle);

    // Start and end points in the unit square (y down) of a preview of this gradient.
    struct LinearGradient {
        struct Stop {
            double red, green, blue, opacity, location;
        };
        std::vector<Stop> stops;
        double startX, startY, endX, endY;
    };
    LinearGradient linearGradient() const;
};

// What a scene shows behind its layers: a flat colour or a gradient.
class SceneBackground {
public:
    static SceneBackground color(Color c) { return SceneBackground(c); }
    static SceneBackground gradient(BackgroundGradient g) { return SceneBackground(std::move(g)); }
    // Porcelain, the second colour preset.
    static const SceneBackground& defaultValue();

    bool isColor() const { return std::holds_alternative<Color>(m_value); }
    bool isGradient() const { return std::holds_alternative<BackgroundGradient>(m_value); }
    const Color* colorValue() const { return std::get_if<Color>(&m_value); }
    const BackgroundGradient* gradientValue() const { return std::get_if<BackgroundGradient>(&m_value); }

    friend bool operator==(const SceneBackground&, const SceneBackground&) = default;

private:
    explicit SceneBackground(Color c) : m_value(c) {}
    explicit SceneBackground(BackgroundGradient g) : m_value(std::move(g)) {}
    std::variant<Color, BackgroundGradient> m_value;
};

// The kinds the background picker lists; only color and gradient can be chosen.
enum class BackgroundKind { color, gradient, image, pattern, transparent };

template <>
struct EnumNaming<BackgroundKind> {
    static constexpr EnumNames<BackgroundKind, 5> names { "BackgroundKind", { {
        { BackgroundKind::color, "color" },
        { BackgroundKind::gradient, "gradient" },
        { BackgroundKind::image, "image" },
        { BackgroundKind::pattern, "pattern" },
        { BackgroundKind::transparent, "transparent" },
    } } };
};

std::string title(BackgroundKind kind);
const std::vector<BackgroundKind>& allBackgroundKinds();

// The background turned into the given kind, as the picker does when the user switches kind.
SceneBackground converted(const SceneBackground& background, BackgroundKind kind);

namespace BackgroundPresets {

struct NamedGradient {
    std::string name;
    BackgroundGradient gradient;

    const std::string& id() const { return name; }
    friend bool operator==(const NamedGradient&, const NamedGradient&) = default;
};

const std::vector<NamedColor>& colors();
const std::vector<NamedGradient>& gradients();

} // namespace BackgroundPresets

namespace coding {
template <>
struct Coder<GradientStop> {
    static Json encode(const GradientStop& stop);
    static GradientStop decode(const Decoder& d);
};
template <>
struct Coder<BackgroundGradient> {
    static Json encode(const BackgroundGradient& gradient);
    static BackgroundGradient decode(const Decoder& d);
};
template <>
struct Coder<SceneBackground> {
    static Json encode(const SceneBackground& background);
    static SceneBackground decode(const Decoder& d);
};
} // namespace coding

} // namespace tolvo

template <>
struct std::hash<tolvo::GradientStop> {
    std::size_t operator()(const tolvo::GradientStop& stop) const noexcept;
};
template <>
struct std::hash<tolvo::BackgroundGradient> {
    std::size_t operator()(const tolvo::BackgroundGradient& gradient) const noexcept;
};
template <>
struct std::hash<tolvo::SceneBackground> {
    std::size_t operator()(const tolvo::SceneBackground& background) const noexcept;
};
