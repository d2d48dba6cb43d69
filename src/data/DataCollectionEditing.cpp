#include "data/DataCollection.h"

#include "model/IdentifiedMove.h"
#include "model/StringFunctions.h"

#include <algorithm>
#include <iterator>

namespace tolvo {

std::size_t clampedMoveTarget(std::size_t index, std::int64_t offset, std::size_t count)
{
    // Assistant tools pass any 64-bit offset; bounding it by the count first keeps the sum exact.
    const auto n = static_cast<std::int64_t>(count);
    const std::int64_t bounded = std::clamp<std::int64_t>(offset, -n, n);
    return static_cast<std::size_t>(std::clamp<std::int64_t>(static_cast<std::int64_t>(index) + bounded, 0, n - 1));
}

namespace {

// Removes the element at `index` and puts it at `target` of the shortened list, as two edits.
template <class Property>
void moveElement(Property& property, std::size_t index, std::size_t target)
{
    auto element = property.get()[index];
    property.mutate([&](auto& list) { list.erase(list.begin() + static_cast<std::ptrdiff_t>(index)); });
    property.mutate([&](auto& list) { list.insert(list.begin() + static_cast<std::ptrdiff_t>(target), std::move(element)); });
}

} // namespace

template <class Edit>
void DataCollection::editEachRow(Edit edit)
{
    const std::size_t count = rows.get().size();
    for (std::size_t i = 0; i < count; ++i)
        rows.mutate([&](auto& list) { edit(list[i]); });
}

void DataCollection::renameField(const UUID& fieldID, std::string_view proposed)
{
    const auto index = fieldIndex(fieldID);
    if (!index)
        return;
    const std::string trimmed = trimmingWhitespaceAndNewlines(proposed);
    if (trimmed.empty() || trimmed == fields.get()[*index].name)
        return;
    const std::string unique = uniqueFieldName(trimmed, fieldID);
    fields.mutate([&](auto& list) { list[*index].name = unique; });
}

void DataCollection::setFieldType(DataFieldType type, const UUID& fieldID)
{
    const auto index = fieldIndex(fieldID);
    if (!index || fields.get()[*index].type == type)
        return;
    const bool compatible = isCompatible(type, fields.get()[*index].type);
    fields.mutate([&](auto& list) { list[*index].type = type; });
    if (!compatible)
        editEachRow([&](DataRow& row) { row.values.erase(fieldID); });
}

void DataCollection::setFieldLocalized(bool localized, const UUID& fieldID)
{
    const auto index = fieldIndex(fieldID);
    if (!index || fields.get()[*index].isLocalized == localized)
        return;
    fields.mutate([&](auto& list) { list[*index].isLocalized = localized; });
    if (localized)
        return;
    const UUID base = baseModeID();
    editEachRow([&](DataRow& row) {
        auto entry = row.values.find(fieldID);
        if (entry == row.values.end())
            return;
        DataRow::ModeValues kept;
        if (auto stored = entry->second.find(base); stored != entry->second.end())
            kept.insert(*stored);
        entry->second = std::move(kept);
    });
}

void DataCollection::removeField(UUID fieldID)
{
    fields.mutate([&](auto& list) { std::erase_if(list, [&](const DataField& f) { return f.id == fieldID; }); });
    editEachRow([&](DataRow& row) { row.values.erase(fieldID); });
}

void DataCollection::moveField(const UUID& fieldID, std::int64_t offset)
{
    const auto index = fieldIndex(fieldID);
    if (!index)
        return;
    const std::size_t target = clampedMoveTarget(*index, offset, fields.get().size());
    if (target != *index)
        moveElement(fields, *index, target);
}

void DataCollection::insertRow(DataRow row, std::optional<UUID> afterRowID)
{
    const auto after = afterRowID ? rowIndex(*afterRowID) : std::nullopt;
    const UUID rowID = row.id;
    const bool appended = rows.mutate([&](auto& list) {
        const auto position = after ? list.begin() + static_cast<std::ptrdiff_t>(*after + 1) : list.end();
        const bool atEnd = position == list.end();
        list.insert(position, std::move(row));
        return atEnd;
    });
    // A row added at the end moves no other row, so the index stays true with it added; rows
    // filled one after another are then found without a scan.
    if (appended)
        m_rowPositions.try_emplace(rowID, rows.peek().size() - 1);
}

std::optional<DataRow> DataCollection::duplicateRow(const UUID& rowID)
{
    auto source = row(rowID);
    if (!source)
        return std::nullopt;
    DataRow copy { UUID(), source->values };
    insertRow(copy, rowID);
    return copy;
}

void DataCollection::removeRows(const std::unordered_set<UUID>& rowIDs)
{
    rows.mutate([&](auto& list) { std::erase_if(list, [&](const DataRow& r) { return rowIDs.contains(r.id); }); });
}

void DataCollection::moveRow(const UUID& rowID, std::int64_t offset)
{
    const auto index = rowIndex(rowID);
    if (!index)
        return;
    const std::size_t target = clampedMoveTarget(*index, offset, rows.get().size());
    if (target != *index)
        moveElement(rows, *index, target);
}

void DataCollection::moveRows(const std::unordered_set<UUID>& rowIDs, std::int64_t destination)
{
    rows.mutate([&](std::vector<DataRow>& list) { moveIdentifiedElements(rowIDs, destination, list, [](const DataRow& row) { return row.id; }); });
}

void DataCollection::copyModeValues(const UUID& sourceModeID, const UUID& targetModeID)
{
    const std::vector<DataField> localizedFields = [&] {
        std::vector<DataField> result;
        std::copy_if(fields.get().begin(), fields.get().end(), std::back_inserter(result), [](const DataField& f) { return f.isLocalized; });
        return result;
    }();
    const std::size_t count = rows.get().size();
    for (std::size_t i = 0; i < count; ++i) {
        for (const DataField& field : localizedFields) {
            const DataRow& row = rows.get()[i];
            auto entry = row.values.find(field.id);
            if (entry == row.values.end())
                continue;
            auto source = entry->second.find(sourceModeID);
            if (source == entry->second.end() || source->second.isEmpty())
                continue;
            const DataValue copied = source->second;
            rows.mutate([&](auto& list) { list[i].values[field.id].insert_or_assign(targetModeID, copied); });
        }
    }
}

void DataCollection::removeModeValues(const UUID& modeID)
{
    editEachRow([&](DataRow& row) {
        for (auto& [fieldID, modes] : row.values)
            modes.erase(modeID);
    });
}

void DataCollection::rebaseValues(const UUID& oldBaseModeID, const UUID& newBaseModeID)
{
    if (oldBaseModeID == newBaseModeID)
        return;
    const std::vector<DataField> fieldList = fields.get();
    editEachRow([&](DataRow& row) {
        for (const DataField& field : fieldList) {
            auto entry = row.values.find(field.id);
            if (entry == row.values.end())
                continue;
            auto& modes = entry->second;
            auto old = modes.find(oldBaseModeID);
            if (old == modes.end())
                continue;
            if (field.isLocalized) {
                auto current = modes.find(newBaseModeID);
                if (current == modes.end() || current->second.isEmpty())
                    modes.insert_or_assign(newBaseModeID, old->second);
            } else {
                DataValue moved = old->second;
                modes.erase(old);
                modes.insert_or_assign(newBaseModeID, std::move(moved));
            }
        }
    });
}

std::int64_t DataCollection::countUntranslated(const UUID& modeID, const UUID& baseModeID) const
{
    std::int64_t count = 0;
    for (const DataField& field : fields.get()) {
        if (!field.isLocalized || field.type == DataFieldType::image)
            continue;
        const UUID baseStorage = storageModeID(field, baseModeID);
        const UUID modeStorage = storageModeID(field, modeID);
        for (const DataRow& row : rows.get()) {
            auto entry = row.values.find(field.id);
            if (entry == row.values.end())
                continue;
            auto base = entry->second.find(baseStorage);
            if (base == entry->second.end() || base->second.isEmpty())
                continue;
            auto own = entry->second.find(modeStorage);
            if (own == entry->second.end() || own->second.isEmpty())
                ++count;
        }
    }
    return count;
}

std::shared_ptr<DataCollection> DataCollection::duplicate(std::string newName) const
{
    std::vector<DataRow> copiedRows;
    copiedRows.reserve(rows.get().size());
    for (const DataRow& row : rows.get())
        copiedRows.push_back(DataRow { UUID(), row.values });
    auto copy = std::make_shared<DataCollection>(UUID(), std::move(newName), modeSet.get(), std::vector<DataField> {}, std::move(copiedRows));
    for (const DataField& field : fields.get()) {
        DataField copied = field;
        copied.name = copy->uniqueFieldName(field.name);
        copy->fields.mutate([&](auto& list) { list.push_back(std::move(copied)); });
    }
    return copy;
}

bool DataCollection::hasTranslatedValues(const UUID& fieldID) const
{
    const auto f = field(fieldID);
    if (!f || !f->isLocalized)
        return false;
    const UUID base = baseModeID();
    for (const DataRow& row : rows.get()) {
        auto entry = row.values.find(fieldID);
        if (entry == row.values.end())
            continue;
        for (const auto& [modeID, value] : entry->second) {
            if (modeID != base && !value.isEmpty())
                return true;
        }
    }
    return false;
}

bool DataCollection::fieldHasValues(const UUID& fieldID) const
{
    for (const DataRow& row : rows.get()) {
        auto entry = row.values.find(fieldID);
        if (entry == row.values.end())
            continue;
        for (const auto& [modeID, value] : entry->second) {
            if (!value.isEmpty())
                return true;
        }
    }
    return false;
}

bool DataCollection::hasValuesInMode(const UUID& modeID) const
{
    std::unordered_set<UUID> localizedFields;
    for (const DataField& field : fields.get()) {
        if (field.isLocalized)
            localizedFields.insert(field.id);
    }
    for (const DataRow& row : rows.get()) {
        for (const auto& [fieldID, modes] : row.values) {
            if (!localizedFields.contains(fieldID))
                continue;
            if (auto stored = modes.find(modeID); stored != modes.end() && !stored->second.isEmpty())
                return true;
        }
    }
    return false;
}

} // namespace tolvo
