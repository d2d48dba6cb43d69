#include "data/DataField.h"

#include "platform/hashing/Hasher.h"
#include "platform/localized/Localized.h"

namespace tolvo {

std::string title(DataFieldType type)
{
    switch (type) {
    case DataFieldType::text:
        return localized("Text");
    case DataFieldType::longText:
        return localized("Long Text");
    case DataFieldType::image:
        return localized("Image");
    }
    return localized("Text");
}

bool isCompatible(DataFieldType a, DataFieldType b)
{
    return a == b || (a != DataFieldType::image && b != DataFieldType::image);
}

namespace coding {

Json Coder<DataField>::encode(const DataField& field)
{
    return Json {
        { "id", uuid(field.id) },
        { "name", field.name },
        { "type", Coder<DataFieldType>::encode(field.type) },
        { "isLocalized", field.isLocalized },
    };
}

DataField Coder<DataField>::decode(const Decoder& d)
{
    return DataField {
        d.get<UUID>("id"),
        d.get<std::string>("name"),
        d.get<DataFieldType>("type"),
        d.get<bool>("isLocalized", true),
    };
}

} // namespace coding

} // namespace tolvo

std::size_t std::hash<tolvo::DataField>::operator()(const tolvo::DataField& field) const noexcept
{
    tolvo::Hasher hasher;
    hasher.combineHashable(field.id);
    hasher.combine(std::string_view(field.name));
    hasher.combine(static_cast<int>(field.type));
    hasher.combine(field.isLocalized);
    return hasher.finalize();
}
