#include "persistence/CollectionRecord.h"

#include "platform/localized/Localized.h"

namespace tolvo::coding {

Json Coder<CollectionRecord>::encode(const CollectionRecord& r)
{
    Json object = Json::object();
    object["id"] = uuid(r.id);
    object["name"] = r.name;
    if (r.modes)
        object["modes"] = encodeArray(*r.modes);
    if (r.activeModeID)
        object["activeModeID"] = uuid(*r.activeModeID);
    object["fields"] = encodeArray(r.fields);
    object["rows"] = encodeArray(r.rows);
    return object;
}

CollectionRecord Coder<CollectionRecord>::decode(const Decoder& d)
{
    CollectionRecord r;
    r.id = d.get<UUID>("id");
    r.name = d.get<std::string>("name");
    r.fields = d.get<std::vector<DataField>>("fields");
    auto modes = d.getOptional<std::vector<DataMode>>("modes");
    if (modes && !modes->empty()) {
        r.activeModeID = d.get<UUID>("activeModeID", modes->front().id);
        r.modes = std::move(modes);
        r.rows = d.get<std::vector<DataRow>>("rows");
        return r;
    }
    try {
        r.rows = d.get<std::vector<DataRow>>("rows");
        return r;
    } catch (const DecodingError&) {
        // The earliest layout: rows hold one value per field. They become the values of a new mode.
    }
    const DataMode mode { UUID(), localized("Default") };
    r.modes = std::vector<DataMode> { mode };
    r.activeModeID = mode.id;
    for (LegacyDataRow& legacy : d.get<std::vector<LegacyDataRow>>("rows")) {
        DataRow row { legacy.id, {} };
        for (auto& [fieldID, value] : legacy.values)
            row.values[fieldID] = DataRow::ModeValues { { mode.id, std::move(value) } };
        r.rows.push_back(std::move(row));
    }
    return r;
}

LegacyDataRow Coder<LegacyDataRow>::decode(const Decoder& d)
{
    LegacyDataRow row;
    row.id = d.get<UUID>("id");
    for (auto& [fieldID, value] : d["values"].alternatingDictionary<DataValue>([](const Decoder& v) { return v.decode<DataValue>(); }))
        row.values[fieldID] = std::move(value);
    return row;
}

} // namespace tolvo::coding
