#include "data/DataCollection.h"

#include "data/UniqueName.h"
#include "model/StringFunctions.h"
#include "platform/localized/Localized.h"

namespace tolvo {

namespace {

DataValue emptyValue(DataFieldType type)
{
    return type == DataFieldType::image ? DataValue::image(std::nullopt) : DataValue::text("");
}

constexpr std::size_t maxRowTitleLength = 40;

} // namespace

DataCollection::DataCollection(const UUID& id, std::string name, std::shared_ptr<DocumentModes> modeSet,
    std::vector<DataField> fields, std::vector<DataRow> rows)
    : id(id)
    , name(this, std::move(name))
    , modeSet(this, std::move(modeSet))
    , fields(this, std::move(fields))
    , rows(this, std::move(rows))
{
}

std::vector<DataField> DataCollection::defaultFields()
{
    return {
        DataField { UUID(), "title", DataFieldType::text, true },
        DataField { UUID(), "excerpt", DataFieldType::longText, true },
        DataField { UUID(), "screenshot", DataFieldType::image, false },
    };
}

UUID DataCollection::baseModeID() const
{
    return modeSet.get()->baseMode().id;
}

std::optional<std::size_t> DataCollection::fieldIndex(const UUID& fieldID) const
{
    const auto& list = fields.get();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].id == fieldID)
            return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> DataCollection::rowIndex(const UUID& rowID) const
{
    const auto& list = rows.get();
    if (const auto known = m_rowPositions.find(rowID); known != m_rowPositions.end()) {
        if (known->second < list.size() && list[known->second].id == rowID)
            return known->second;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].id != rowID)
            continue;
        // The rows moved since they were indexed: index them again, the first of an id winning
        // as in the scan.
        m_rowPositions.clear();
        m_rowPositions.reserve(list.size());
        for (std::size_t j = 0; j < list.size(); ++j)
            m_rowPositions.try_emplace(list[j].id, j);
        return i;
    }
    return std::nullopt;
}

std::optional<DataField> DataCollection::field(const UUID& fieldID) const
{
    if (auto index = fieldIndex(fieldID))
        return fields.get()[*index];
    return std::nullopt;
}

std::optional<DataRow> DataCollection::row(const UUID& rowID) const
{
    if (auto index = rowIndex(rowID))
        return rows.get()[*index];
    return std::nullopt;
}

UUID DataCollection::storageModeID(const DataField& field, std::optional<UUID> modeID) const
{
    const auto& modes = *modeSet.get();
    if (!field.isLocalized)
        return modes.baseMode().id;
    if (modeID && modes.mode(*modeID))
        return *modeID;
    return modes.activeModeID.get();
}

DataValue DataCollection::value(const UUID& rowID, const UUID& fieldID, std::optional<UUID> modeID) const
{
    const auto index = fieldIndex(fieldID);
    if (!index)
        return DataValue::text("");
    const DataField& field = fields.get()[*index];
    const UUID storage = storageModeID(field, modeID);
    if (const auto r = rowIndex(rowID)) {
        const DataRow& row = rows.get()[*r];
        if (auto entry = row.values.find(fieldID); entry != row.values.end()) {
            if (auto stored = entry->second.find(storage); stored != entry->second.end())
                return stored->second;
        }
    }
    return emptyValue(field.type);
}

void DataCollection::setValue(const DataValue& value, const UUID& rowID, const UUID& fieldID, std::optional<UUID> modeID)
{
    const auto r = rowIndex(rowID);
    if (!r)
        return;
    const auto f = field(fieldID);
    if (!f)
        return;
    const UUID storage = storageModeID(*f, modeID);
    rows.mutate([&](auto& rows) { rows[*r].values[fieldID].insert_or_assign(storage, value); });
}

bool DataCollection::isFallback(const UUID& rowID, const UUID& fieldID, std::optional<UUID> modeID) const
{
    if (!value(rowID, fieldID, modeID).isEmpty())
        return false;
    return !value(rowID, fieldID, baseModeID()).isEmpty();
}

std::string DataCollection::rowTitle(const UUID& rowID) const
{
    const auto index = rowIndex(rowID);
    const std::int64_t number = index ? static_cast<std::int64_t>(*index) + 1 : 1;
    if (index) {
        const UUID base = baseModeID();
        for (const DataField& field : fields.get()) {
            if (field.type == DataFieldType::image)
                continue;
            DataValue cell = value(rowID, field.id);
            if (cell.isEmpty())
                cell = value(rowID, field.id, base);
            const std::string* text = cell.asText();
            if (!text)
                continue;
            const std::string trimmed = trimmingWhitespaceAndNewlines(*text);
            if (trimmed.empty())
                continue;
            bool truncated = false;
            std::string title = graphemePrefix(firstLine(trimmed), maxRowTitleLength, &truncated);
            return truncated ? title + "\u2026" : title;
        }
    }
    return localized("Row %lld", number);
}

std::string DataCollection::uniqueFieldName(std::string_view proposed, std::optional<UUID> leavingOut) const
{
    std::unordered_set<std::string> taken;
    for (const DataField& field : fields.get()) {
        if (field.id != leavingOut)
            taken.insert(field.name);
    }
    return uniqueName(proposed, localized("field"), taken);
}

std::unordered_set<UUID> DataCollection::referencedImageIDs() const
{
    std::unordered_set<UUID> ids;
    for (const DataRow& row : rows.get()) {
        for (const auto& [fieldID, modes] : row.values) {
            for (const auto& [modeID, value] : modes) {
                if (auto image = value.imageID())
                    ids.insert(*image);
            }
        }
    }
    return ids;
}

} // namespace tolvo
