#include "persistence/DocumentRecord.h"

namespace tolvo {

std::string DocumentRecord::encodeJSON() const { return coding::serialize(coding::encode(*this)); }

DocumentRecord DocumentRecord::decodeJSON(std::string_view bytes) { return coding::decodeDocument<DocumentRecord>(bytes); }

namespace coding {

Json Coder<AssetRecord>::encode(const AssetRecord& r)
{
    return Json { { "id", uuid(r.id) }, { "name", r.name }, { "fileExtension", r.fileExtension } };
}

AssetRecord Coder<AssetRecord>::decode(const Decoder& d)
{
    return AssetRecord { d.get<UUID>("id"), d.get<std::string>("name"), d.get<std::string>("fileExtension") };
}

Json Coder<DocumentRecord>::encode(const DocumentRecord& r)
{
    Json object = Json::object();
    object["formatVersion"] = r.formatVersion;
    if (r.modes)
        object["modes"] = encodeArray(*r.modes);
    if (r.activeModeID)
        object["activeModeID"] = uuid(*r.activeModeID);
    object["scenes"] = encodeArray(r.scenes);
    object["collections"] = encodeArray(r.collections);
    object["assets"] = encodeArray(r.assets);
    return object;
}

DocumentRecord Coder<DocumentRecord>::decode(const Decoder& d)
{
    DocumentRecord r;
    r.formatVersion = d.get<std::int64_t>("formatVersion");
    r.modes = d.getOptional<std::vector<DataMode>>("modes");
    r.activeModeID = d.getOptional<UUID>("activeModeID");
    r.scenes = d.get<std::vector<SceneRecord>>("scenes");
    r.collections = d.get<std::vector<CollectionRecord>>("collections");
    r.assets = d.get<std::vector<AssetRecord>>("assets");
    return r;
}

} // namespace coding

} // namespace tolvo
