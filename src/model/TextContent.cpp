#include "model/TextContent.h"

#include "platform/hashing/Hasher.h"
#include "platform/localized/Localized.h"

namespace tolvo {

namespace {

template <class T>
void hashOptional(Hasher& hasher, const std::optional<T>& value)
{
    hasher.combine(value.has_value());
    if (value) {
        if constexpr (std::is_same_v<T, std::string>)
            hasher.combine(std::string_view(*value));
        else
            hasher.combine(*value);
    }
}

Color colorOf(const coding::Decoder& d)
{
    const auto v = d.vector3f();
    return Color(v[0], v[1], v[2]);
}

} // namespace

TextContent TextContent::defaultValue()
{
    TextContent content;
    content.text = localized("Your headline here");
    return content;
}

namespace coding {

Json Coder<TextContent>::encode(const TextContent& c)
{
    Json json = Json::object();
    json["text"] = c.text;
    json["fontSize"] = number(c.fontSize);
    json["weight"] = coding::encode(c.weight);
    if (c.fontFamily)
        json["fontFamily"] = *c.fontFamily;
    if (c.fontFace)
        json["fontFace"] = *c.fontFace;
    json["color"] = vector3(c.color.r, c.color.g, c.color.b);
    json["alignment"] = coding::encode(c.alignment);
    json["verticalAlignment"] = coding::encode(c.verticalAlignment);
    json["width"] = number(c.width);
    json["height"] = number(c.height);
    json["lineHeight"] = number(c.lineHeight);
    json["letterSpacing"] = number(c.letterSpacing);
    json["highlightColor"] = vector3(c.highlightColor.r, c.highlightColor.g, c.highlightColor.b);
    json["highlightBold"] = c.highlightBold;
    json["balanceLines"] = c.balanceLines;
    if (c.maxLines)
        json["maxLines"] = *c.maxLines;
    return json;
}

TextContent Coder<TextContent>::decode(const Decoder& d)
{
    // Styles stored before "height" and "balanceLines" existed keep unbalanced lines and a
    // height of 0, which building the layer replaces by the measured height.
    const TextContent fallback = TextContent::defaultValue();
    TextContent c;
    c.text = d.get<std::string>("text");
    c.fontSize = d.get<float>("fontSize");
    if (auto weight = d.optional("weight"))
        c.weight = weight->decode<TextWeight>();
    c.fontFamily = d.getOptional<std::string>("fontFamily");
    c.fontFace = d.getOptional<std::string>("fontFace");
    c.color = fallback.color;
    if (auto color = d.optional("color"))
        c.color = colorOf(*color);
    if (auto alignment = d.optional("alignment"))
        c.alignment = alignment->decode<TextAlignmentOption>();
    if (auto alignment = d.optional("verticalAlignment"))
        c.verticalAlignment = alignment->decode<TextVerticalAlignment>();
    c.width = d.get<float>("width", fallback.width);
    c.height = d.get<float>("height", 0.0f);
    c.lineHeight = d.get<float>("lineHeight", fallback.lineHeight);
    c.letterSpacing = d.get<float>("letterSpacing", fallback.letterSpacing);
    c.highlightColor = fallback.highlightColor;
    if (auto color = d.optional("highlightColor"))
        c.highlightColor = colorOf(*color);
    c.highlightBold = d.get<bool>("highlightBold", false);
    c.balanceLines = d.get<bool>("balanceLines", false);
    c.maxLines = d.getOptional<std::int64_t>("maxLines");
    return c;
}

} // namespace coding

} // namespace tolvo

std::size_t std::hash<tolvo::TextContent>::operator()(const tolvo::TextContent& c) const noexcept
{
    tolvo::Hasher hasher;
    hasher.combine(std::string_view(c.text));
    hasher.combine(c.fontSize);
    hasher.combine(static_cast<int>(c.weight));
    tolvo::hashOptional(hasher, c.fontFamily);
    tolvo::hashOptional(hasher, c.fontFace);
    tolvo::hashColorComponents(hasher, c.color);
    hasher.combine(static_cast<int>(c.alignment));
    hasher.combine(static_cast<int>(c.verticalAlignment));
    hasher.combine(c.width);
    hasher.combine(c.height);
    hasher.combine(c.lineHeight);
    hasher.combine(c.letterSpacing);
    tolvo::hashColorComponents(hasher, c.highlightColor);
    hasher.combine(c.highlightBold);
    hasher.combine(c.balanceLines);
    tolvo::hashOptional(hasher, c.maxLines);
    return hasher.finalize();
}
