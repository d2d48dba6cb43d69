#pragma once

#include "data/DataValue.h"

#include <optional>
#include <string>

namespace tolvo {

// What a layer's link resolves to in one scene for the active mode, or why it resolves to
// nothing. Computed on demand, never stored.
class DataLinkStatus {
public:
    enum class Kind { linked, empty, missingCollection, missingField, noSceneRow, missingRow };

    static DataLinkStatus linked(DataValue value, bool isFallback) { return DataLinkStatus(Kind::linked, std::move(value), isFallback); }
    static DataLinkStatus empty() { return DataLinkStatus(Kind::empty); }
    static DataLinkStatus missingCollection() { return DataLinkStatus(Kind::missingCollection); }
    static DataLinkStatus missingField() { return DataLinkStatus(Kind::missingField); }
    static DataLinkStatus noSceneRow() { return DataLinkStatus(Kind::noSceneRow); }
    static DataLinkStatus missingRow() { return DataLinkStatus(Kind::missingRow); }

    Kind kind() const { return m_kind; }
    // The resolved value and whether it is the base mode's, for a linked status; null otherwise.
    const DataValue* value() const { return m_kind == Kind::linked ? &m_value : nullptr; }
    bool isFallback() const { return m_isFallback; }
    // The linked text, for a linked status holding a text.
    const std::string* text() const { return m_kind == Kind::linked ? m_value.asText() : nullptr; }

    // The sentence shown to the user; none for a linked status.
    std::optional<std::string> message() const;

    friend bool operator==(const DataLinkStatus&, const DataLinkStatus&) = default;

private:
    explicit DataLinkStatus(Kind kind, DataValue value = {}, bool isFallback = false)
        : m_kind(kind)
        , m_value(std::move(value))
        , m_isFallback(isFallback)
    {
    }

    Kind m_kind;
    DataValue m_value;
    bool m_isFallback;
};

} // namespace tolvo
