#pragma once

#include "data/DataField.h"
#include "data/DataRow.h"
#include "data/DataValue.h"
#include "data/DocumentModes.h"
#include "platform/observation/Observable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tolvo {

// A table of the project: fields are its columns, rows hold a value per field and mode. The
// values of a shared field live under the base mode's id only, those of a localized field under
// each mode's own id. A mode argument of none stands for the active mode.
class DataCollection : public Observable {
public:
    DataCollection(const UUID& id, std::string name, std::shared_ptr<DocumentModes> modeSet,
        std::vector<DataField> fields = {}, std::vector<DataRow> rows = {});

    const UUID id;
    Observed<std::string> name;
    Observed<std::shared_ptr<DocumentModes>> modeSet;
    Observed<std::vector<DataField>> fields;
    Observed<std::vector<DataRow>> rows;

    // The three fields a new collection starts with.
    static std::vector<DataField> defaultFields();

    std::optional<DataField> field(const UUID& fieldID) const;
    std::optional<DataRow> row(const UUID& rowID) const;
    bool hasRow(const UUID& rowID) const { return rowIndex(rowID).has_value(); }

    UUID storageModeID(const DataField& field, std::optional<UUID> modeID) const;
    // What is stored in the cell, without falling back to the base mode.
    DataValue value(const UUID& rowID, const UUID& fieldID, std::optional<UUID> modeID = std::nullopt) const;
    void setValue(const DataValue& value, const UUID& rowID, const UUID& fieldID, std::optional<UUID> modeID = std::nullopt);
    // The cell is empty in the mode while the base mode has a value.
    bool isFallback(const UUID& rowID, const UUID& fieldID, std::optional<UUID> modeID = std::nullopt) const;
    std::string rowTitle(const UUID& rowID) const;
    std::string uniqueFieldName(std::string_view proposed, std::optional<UUID> leavingOut = std::nullopt) const;
    std::unordered_set<UUID> referencedImageIDs() const;

    // Fields.
    void renameField(const UUID& fieldID, std::string_view proposed);
    void setFieldType(DataFieldType type, const UUID& fieldID);
    void setFieldType(DataFieldType type, const DataField& field) { setFieldType(type, field.id); }
    void setFieldLocalized(bool localized, const UUID& fieldID);
    void removeField(UUID fieldID);
    void moveField(const UUID& fieldID, std::int64_t offset);

    // Rows.
    void insertRow(DataRow row, std::optional<UUID> afterRowID = std::nullopt);
    std::optional<DataRow> duplicateRow(const UUID& rowID);
    void removeRows(const std::unordered_set<UUID>& rowIDs);
    void moveRow(const UUID& rowID, std::int64_t offset);
    // Moves the rows to the gap `destination` (0 is before the first row), keeping their order.
    void moveRows(const std::unordered_set<UUID>& rowIDs, std::int64_t destination);

    // Values per mode.
    void copyModeValues(const UUID& sourceModeID, const UUID& targetModeID);
    void removeModeValues(const UUID& modeID);
    void rebaseValues(const UUID& oldBaseModeID, const UUID& newBaseModeID);
    std::int64_t countUntranslated(const UUID& modeID, const UUID& baseModeID) const;
    // A copy under a new id with the same modes object and copies of the rows under new ids;
    // not yet part of any document.
    std::shared_ptr<DataCollection> duplicate(std::string name) const;

    // Checks asked before an edit that destroys values.
    bool hasTranslatedValues(const UUID& fieldID) const;
    bool fieldHasValues(const UUID& fieldID) const;
    bool hasValuesInMode(const UUID& modeID) const;

private:
    UUID baseModeID() const;
    std::optional<std::size_t> fieldIndex(const UUID& fieldID) const;
    std::optional<std::size_t> rowIndex(const UUID& rowID) const;
    // Edits every row in place, one notification per row the edit reports as touched.
    template <class Edit>
    void editEachRow(Edit edit);

    // Where each row sat when the rows were last indexed, so that finding a row costs no scan
    // of the whole table. A position is trusted only after checking the row there, and a stale
    // or missing entry sends the lookup back to a scan, so the index never changes an answer,
    // whoever edited `rows` since.
    mutable std::unordered_map<UUID, std::size_t> m_rowPositions;
};

// Index plus offset, clamped to 0 … count − 1, without overflow for any offset.
std::size_t clampedMoveTarget(std::size_t index, std::int64_t offset, std::size_t count);

} // namespace tolvo
