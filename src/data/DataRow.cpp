#include "data/DataRow.h"

namespace tolvo::coding {

Json Coder<DataRow>::encode(const DataRow& row)
{
    return Json {
        { "id", uuid(row.id) },
        { "values", alternatingDictionary(row.values, [](const DataRow::ModeValues& modes) {
              return alternatingDictionary(modes, [](const DataValue& value) { return Coder<DataValue>::encode(value); });
          }) },
    };
}

DataRow Coder<DataRow>::decode(const Decoder& d)
{
    DataRow row { d.get<UUID>("id"), {} };
    const auto fields = d["values"].alternatingDictionary<DataRow::ModeValues>([](const Decoder& perMode) {
        DataRow::ModeValues modes;
        for (auto& [modeID, value] : perMode.alternatingDictionary<DataValue>([](const Decoder& v) { return v.decode<DataValue>(); }))
            modes.insert_or_assign(modeID, std::move(value));
        return modes;
    });
    for (const auto& [fieldID, modes] : fields)
        row.values.insert_or_assign(fieldID, modes);
    return row;
}

} // namespace tolvo::coding
