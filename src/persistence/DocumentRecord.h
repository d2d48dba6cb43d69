#pragma once

#include "data/DataMode.h"
#include "persistence/CollectionRecord.h"
#include "persistence/SceneRecord.h"
#include "platform/coding/Coding.h"
#include "platform/uuid/UUID.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolvo {

// One image of a project; its bytes are the file "Assets/<id>.<fileExtension>" of the package.
struct AssetRecord {
    UUID id;
    std::string name;
    std::string fileExtension;

    friend bool operator==(const AssetRecord&, const AssetRecord&) = default;
};

// A whole project as plain values: the content of "document.json" and the unit of undo.
struct DocumentRecord {
    static constexpr std::int64_t currentFormatVersion = 3;

    std::int64_t formatVersion = currentFormatVersion;
    // Absent only in files of the earlier layouts, whose modes live in their collections.
    std::optional<std::vector<DataMode>> modes;
    std::optional<UUID> activeModeID;
    std::vector<SceneRecord> scenes;
    std::vector<CollectionRecord> collections;
    // In ascending order of the id's text.
    std::vector<AssetRecord> assets;

    friend bool operator==(const DocumentRecord&, const DocumentRecord&) = default;

    // The record in the current layout: a record without document modes (an earlier file) gets
    // modes gathered from its collections by name, and its cells move to those modes. A record
    // that has modes is returned unchanged.
    DocumentRecord migratingModes() const;

    // The bytes of "document.json": pretty-printed UTF-8 with sorted keys. Throws
    // coding::EncodingError, naming the key path, for a number JSON cannot hold.
    std::string encodeJSON() const;
    // Throws coding::DecodingError, naming the key path, at the first problem.
    static DocumentRecord decodeJSON(std::string_view bytes);
};

namespace coding {
template <>
struct Coder<AssetRecord> {
    static Json encode(const AssetRecord& record);
    static AssetRecord decode(const Decoder& d);
};
template <>
struct Coder<DocumentRecord> {
    static Json encode(const DocumentRecord& record);
    static DocumentRecord decode(const Decoder& d);
};
} // namespace coding

} // namespace tolvo
