#include "data/DataLink.h"

#include "platform/hashing/Hasher.h"

namespace tolvo::coding {

Json Coder<DataLink>::encode(const DataLink& link)
{
    Json object { { "collectionID", uuid(link.collectionID) }, { "fieldID", uuid(link.fieldID) } };
    if (link.rowID)
        object["rowID"] = uuid(*link.rowID);
    return object;
}

DataLink Coder<DataLink>::decode(const Decoder& d)
{
    return { d.get<UUID>("collectionID"), d.get<UUID>("fieldID"), d.getOptional<UUID>("rowID") };
}

Json Coder<SceneRowLink>::encode(const SceneRowLink& link)
{
    return Json { { "collectionID", uuid(link.collectionID) }, { "rowID", uuid(link.rowID) } };
}

SceneRowLink Coder<SceneRowLink>::decode(const Decoder& d)
{
    return { d.get<UUID>("collectionID"), d.get<UUID>("rowID") };
}

} // namespace tolvo::coding

std::size_t std::hash<tolvo::DataLink>::operator()(const tolvo::DataLink& link) const noexcept
{
    tolvo::Hasher hasher;
    hasher.combineHashable(link.collectionID);
    hasher.combineHashable(link.fieldID);
    // An open row hashes apart from every present id.
    hasher.combine(link.rowID.has_value());
    if (link.rowID)
        hasher.combineHashable(*link.rowID);
    return hasher.finalize();
}

std::size_t std::hash<tolvo::SceneRowLink>::operator()(const tolvo::SceneRowLink& link) const noexcept
{
    tolvo::Hasher hasher;
    hasher.combineHashable(link.collectionID);
    hasher.combineHashable(link.rowID);
    return hasher.finalize();
}
