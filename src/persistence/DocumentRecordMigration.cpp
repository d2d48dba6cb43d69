#include "persistence/DocumentRecord.h"

#include "platform/localized/Localized.h"

#include <QString>

#include <algorithm>

namespace tolvo {

namespace {

bool sameNameIgnoringCase(const std::string& a, const std::string& b)
{
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// The id of the document mode named like `name`, letter case aside.
std::optional<UUID> modeIDForName(const std::vector<DataMode>& modes, const std::string& name)
{
    const auto it = std::find_if(modes.begin(), modes.end(), [&](const DataMode& mode) { return sameNameIgnoringCase(mode.name, name); });
    return it == modes.end() ? std::nullopt : std::optional<UUID>(it->id);
}

bool hasSeveralModes(const CollectionRecord& collection) { return collection.modes && collection.modes->size() >= 2; }

DataRow::ModeValues migrateCell(const CollectionRecord& collection, const UUID& fieldID, const DataRow::ModeValues& old,
    const std::map<UUID, UUID>& targets, const UUID& base)
{
    const auto field = std::find_if(collection.fields.begin(), collection.fields.end(), [&](const DataField& f) { return f.id == fieldID; });
    const bool isLocalized = field == collection.fields.end() || field->isLocalized;

    DataRow::ModeValues migrated;
    for (const DataMode& mode : *collection.modes) {
        const auto value = old.find(mode.id);
        const auto target = targets.find(mode.id);
        if (value == old.end() || target == targets.end())
            continue;
        const auto existing = migrated.find(target->second);
        if (existing == migrated.end() || existing->second.isEmpty())
            migrated[target->second] = value->second;
    }
    const UUID& firstMode = collection.modes->front().id;
    const auto firstValue = old.find(firstMode);
    const auto firstTarget = targets.find(firstMode);
    if (firstValue != old.end() && firstTarget != targets.end() && firstTarget->second != base) {
        if (isLocalized) {
            const auto existing = migrated.find(base);
            if (existing == migrated.end() || existing->second.isEmpty())
                migrated[base] = firstValue->second;
        } else {
            migrated = DataRow::ModeValues { { base, firstValue->second } };
        }
    }
    return migrated;
}

CollectionRecord migrateCollection(CollectionRecord collection, const std::vector<DataMode>& documentModes, const UUID& base)
{
    if (!collection.modes || collection.modes->empty()) {
        collection.modes.reset();
        collection.activeModeID.reset();
        return collection;
    }
    std::map<UUID, UUID> targets;
    if (collection.modes->size() == 1) {
        targets[collection.modes->front().id] = base;
    } else {
        for (const DataMode& mode : *collection.modes) {
            if (const auto id = modeIDForName(documentModes, mode.name))
                targets[mode.id] = *id;
        }
    }
    for (DataRow& row : collection.rows) {
        for (auto& [fieldID, values] : row.values)
            values = migrateCell(collection, fieldID, values, targets, base);
    }
    collection.modes.reset();
    collection.activeModeID.reset();
    return collection;
}

UUID migratedActiveModeID(const std::vector<CollectionRecord>& collections, const std::vector<DataMode>& documentModes, const UUID& base)
{
    const auto first = std::find_if(collections.begin(), collections.end(), hasSeveralModes);
    if (first == collections.end() || !first->activeModeID)
        return base;
    const auto active = std::find_if(first->modes->begin(), first->modes->end(), [&](const DataMode& mode) { return mode.id == *first->activeModeID; });
    if (active == first->modes->end())
        return base;
    return modeIDForName(documentModes, active->name).value_or(base);
}

} // namespace

DocumentRecord DocumentRecord::migratingModes() const
{
    if (modes && !modes->empty())
        return *this;

    std::vector<DataMode> documentModes;
    for (const CollectionRecord& collection : collections) {
        if (!hasSeveralModes(collection))
            continue;
        for (const DataMode& mode : *collection.modes) {
            if (!modeIDForName(documentModes, mode.name))
                documentModes.push_back(mode);
        }
    }
    if (documentModes.empty()) {
        if (!collections.empty() && collections.front().modes && !collections.front().modes->empty())
            documentModes.push_back(collections.front().modes->front());
        else
            documentModes.push_back(DataMode { UUID(), localized("Default") });
    }
    const UUID base = documentModes.front().id;

    DocumentRecord migrated = *this;
    migrated.formatVersion = currentFormatVersion;
    migrated.activeModeID = migratedActiveModeID(collections, documentModes, base);
    for (CollectionRecord& collection : migrated.collections)
        collection = migrateCollection(std::move(collection), documentModes, base);
    migrated.modes = std::move(documentModes);
    return migrated;
}

} // namespace tolvo
