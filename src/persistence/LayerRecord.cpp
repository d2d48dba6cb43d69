#include "persistence/LayerRecord.h"

namespace tolvo::coding {

namespace {

void putOptional(Json& object, const char* key, const auto& value)
{
    if (value)
        object[key] = encode(*value);
}

// The fields both kinds of layer share, written and read alike.
template <class Record>
Json commonFields(const Record& r)
{
    Json object = Json::object();
    object["id"] = uuid(r.id);
    putOptional(object, "name", r.name);
    object["isVisible"] = r.isVisible;
    object["isLocked"] = r.isLocked;
    return object;
}

template <class Record>
Record readCommonFields(const Decoder& d)
{
    Record r;
    r.id = d.get<UUID>("id");
    r.name = d.getOptional<std::string>("name");
    r.isVisible = d.get<bool>("isVisible");
    r.isLocked = d.get<bool>("isLocked");
    return r;
}

} // namespace

Json Coder<DeviceRecord>::encode(const DeviceRecord& r)
{
    Json object = commonFields(r);
    object["model"] = r.model;
    object["transform"] = coding::encode(r.transform);
    object["appearance"] = coding::encode(r.appearance);
    object["screenFinish"] = coding::encode(r.screenFinish);
    object["screenSource"] = coding::encode(r.screenSource);
    putOptional(object, "screenImage", r.screenImage);
    putOptional(object, "screenLink", r.screenLink);
    return object;
}

DeviceRecord Coder<DeviceRecord>::decode(const Decoder& d)
{
    DeviceRecord r = readCommonFields<DeviceRecord>(d);
    r.model = d.get<std::string>("model");
    r.transform = d.get<DeviceTransform>("transform");
    r.appearance = d.get<DeviceAppearance>("appearance");
    r.screenFinish = d.get<ScreenFinish>("screenFinish");
    r.screenSource = d.get<ScreenSource>("screenSource");
    r.screenImage = d.getOptional<UUID>("screenImage");
    r.screenLink = d.getOptional<DataLink>("screenLink");
    return r;
}

Json Coder<TextRecord>::encode(const TextRecord& r)
{
    Json object = commonFields(r);
    object["content"] = coding::encode(r.content);
    object["center"] = Json::array({ number(r.center.x), number(r.center.y) });
    putOptional(object, "link", r.link);
    return object;
}

TextRecord Coder<TextRecord>::decode(const Decoder& d)
{
    TextRecord r = readCommonFields<TextRecord>(d);
    r.content = d.get<TextContent>("content");
    const Decoder center = d["center"];
    if (center.count() != 2)
        center.fail(DecodingError::Kind::dataCorrupted, "Expected an array of exactly two numbers.");
    r.center = glm::vec2(center[std::size_t(0)].float32(), center[std::size_t(1)].float32());
    r.link = d.getOptional<DataLink>("link");
    return r;
}

Json Coder<LayerRecord>::encode(const LayerRecord& r)
{
    Json object = Json::object();
    object["kind"] = coding::encode(r.kind);
    putOptional(object, "device", r.device);
    putOptional(object, "text", r.text);
    return object;
}

LayerRecord Coder<LayerRecord>::decode(const Decoder& d)
{
    LayerRecord r;
    r.kind = d.get<LayerRecord::Kind>("kind");
    r.device = d.getOptional<DeviceRecord>("device");
    r.text = d.getOptional<TextRecord>("text");
    return r;
}

} // namespace tolvo::coding
