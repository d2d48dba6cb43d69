#include "data/DataValue.h"

#include "platform/hashing/Hasher.h"

namespace tolvo {

std::optional<UUID> DataValue::imageID() const
{
    if (const auto* id = asImage())
        return *id;
    return std::nullopt;
}

bool DataValue::isEmpty() const
{
    if (const auto* text = asText())
        return text->empty();
    return !asImage()->has_value();
}

namespace coding {

Json Coder<DataValue>::encode(const DataValue& value)
{
    if (const auto* text = value.asText())
        return Json { { "text", *text } };
    const auto& id = *value.asImage();
    return Json { { "image", id ? uuid(*id) : Json(nullptr) } };
}

DataValue Coder<DataValue>::decode(const Decoder& d)
{
    // "text" wins over "image", and an object with neither is an image without id.
    if (d.contains("text"))
        return DataValue::text(d.get<std::string>("text"));
    return DataValue::image(d.getOptional<UUID>("image"));
}

} // namespace coding

} // namespace tolvo

std::size_t std::hash<tolvo::DataValue>::operator()(const tolvo::DataValue& value) const noexcept
{
    tolvo::Hasher hasher;
    if (const auto* text = value.asText()) {
        hasher.combine(0);
        hasher.combine(std::string_view(*text));
    } else {
        hasher.combine(1);
        if (auto id = value.imageID())
            hasher.combineHashable(*id);
    }
    return hasher.finalize();
}
