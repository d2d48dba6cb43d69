#pragma once

#include "platform/coding/Coding.h"
#include "platform/uuid/UUID.h"

#include <functional>
#include <optional>

namespace tolvo {

// A layer's link to a column of a data collection. Without a row it follows the row that its
// scene's row link names (when that row link is for the same collection).
struct DataLink {
    UUID collectionID;
    UUID fieldID;
    std::optional<UUID> rowID;

    bool followsSceneRow() const { return !rowID.has_value(); }
    friend bool operator==(const DataLink&, const DataLink&) = default;
};

// A scene's link to one row of a collection.
struct SceneRowLink {
    UUID collectionID;
    UUID rowID;

    friend bool operator==(const SceneRowLink&, const SceneRowLink&) = default;
};

namespace coding {
template <>
struct Coder<DataLink> {
    static Json encode(const DataLink& link);
    static DataLink decode(const Decoder& d);
};
template <>
struct Coder<SceneRowLink> {
    static Json encode(const SceneRowLink& link);
    static SceneRowLink decode(const Decoder& d);
};
} // namespace coding

} // namespace tolvo

template <>
struct std::hash<tolvo::DataLink> {
    std::size_t operator()(const tolvo::DataLink& link) const noexcept;
};
template <>
struct std::hash<tolvo::SceneRowLink> {
    std::size_t operator()(const tolvo::SceneRowLink& link) const noexcept;
};
