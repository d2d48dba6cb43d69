#pragma once

#include "platform/coding/Coding.h"
#include "platform/uuid/UUID.h"

#include <optional>
#include <string>
#include <variant>

namespace tolvo {

// A cell's value: a text exactly as typed, or the id of an image of the document (or none).
class DataValue {
public:
    // An empty text.
    DataValue() = default;
    static DataValue text(std::string text) { return DataValue(std::move(text)); }
    static DataValue image(std::optional<UUID> id) { return DataValue(id); }

    bool isText() const { return m_payload.index() == 0; }
    bool isImage() const { return m_payload.index() == 1; }
    // The payload of the matching case, or null.
    const std::string* asText() const { return std::get_if<std::string>(&m_payload); }
    const std::optional<UUID>* asImage() const { return std::get_if<std::optional<UUID>>(&m_payload); }
    // The image id of an image value that has one.
    std::optional<UUID> imageID() const;

    // An empty text (spaces are not empty) or an image without id.
    bool isEmpty() const;

    friend bool operator==(const DataValue&, const DataValue&) = default;

private:
    explicit DataValue(std::string text) : m_payload(std::move(text)) {}
    explicit DataValue(std::optional<UUID> id) : m_payload(id) {}

    std::variant<std::string, std::optional<UUID>> m_payload;
};

namespace coding {
template <>
struct Coder<DataValue> {
    static Json encode(const DataValue& value);
    static DataValue decode(const Decoder& d);
};
} // namespace coding

} // namespace tolvo

template <>
struct std::hash<tolvo::DataValue> {
    std::size_t operator()(const tolvo::DataValue& value) const noexcept;
};
