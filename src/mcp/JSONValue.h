#pragma once

// The assistant server's one value type: every JSON-RPC message, reply, tool schema, tool
// argument and tool result is a `JSONValue`. A plain value with six cases; numbers are always
// doubles; objects keep no insertion order and are written with their keys sorted.

#include <cstddef>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace tolvo {

class JSONValue {
public:
    using Array = std::vector<JSONValue>;
    using Object = std::map<std::string, JSONValue, std::less<>>;
    enum class Kind { null, boolean, number, string, array, object };

    // Decoding fails with this: the text is not one JSON value, or it nests too deeply.
    class DecodingError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };
    // Compact encoding fails with this: a NaN or an infinity somewhere in the value.
    class EncodingError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // The deepest nesting of arrays and objects that decoding accepts.
    static constexpr int maximumDepth = 512;

    JSONValue() = default;
    JSONValue(std::nullptr_t) {}
    JSONValue(bool value) : m_value(value) {}
    template <class Number>
        requires(std::is_arithmetic_v<Number> && !std::is_same_v<Number, bool>)
    JSONValue(Number value) : m_value(static_cast<double>(value)) {}
    JSONValue(const char* value) : m_value(std::string(value)) {}
    JSONValue(std::string value) : m_value(std::move(value)) {}
    JSONValue(std::string_view value) : m_value(std::string(value)) {}
    JSONValue(Array value) : m_value(std::move(value)) {}
    JSONValue(Object value) : m_value(std::move(value)) {}

    // Literals: `JSONValue::array({1, "a"})`, `JSONValue::object({{"key", 1}, {"other", true}})`.
    // A key given twice in one object literal is a programming error and stops the process.
    static JSONValue array(std::initializer_list<JSONValue> elements = {});
    static JSONValue object(std::initializer_list<std::pair<std::string, JSONValue>> members = {});

    // Parses one complete JSON text of UTF-8 bytes; a scalar at the top level is fine.
    static JSONValue decode(std::string_view bytes);

    Kind kind() const { return static_cast<Kind>(m_value.index()); }
    bool isNull() const { return kind() == Kind::null; }
    bool isBool() const { return kind() == Kind::boolean; }
    bool isNumber() const { return kind() == Kind::number; }
    bool isString() const { return kind() == Kind::string; }
    bool isArray() const { return kind() == Kind::array; }
    bool isObject() const { return kind() == Kind::object; }

    // The payload when the value has that case, else null.
    const bool* ifBool() const { return std::get_if<bool>(&m_value); }
    const double* ifNumber() const { return std::get_if<double>(&m_value); }
    const std::string* ifString() const { return std::get_if<std::string>(&m_value); }
    const Array* ifArray() const { return std::get_if<Array>(&m_value); }
    const Object* ifObject() const { return std::get_if<Object>(&m_value); }
    Array* ifArray() { return std::get_if<Array>(&m_value); }
    Object* ifObject() { return std::get_if<Object>(&m_value); }

    // The value under `key` when this is an object holding it (a null member is returned as the
    // null value); null in every other case.
    const JSONValue* member(std::string_view key) const;

    // Object building: sets `key` (replacing what it held). A value that is not an object
    // becomes an empty object first.
    void set(std::string key, JSONValue value);
    // Array building: appends. A value that is not an array becomes an empty array first.
    void append(JSONValue value);

    // False when a NaN or an infinity sits anywhere in the value.
    bool isEncodable() const;
    // Compact UTF-8 JSON with sorted keys; throws EncodingError for a non-finite number.
    std::string encodedData() const;
    // The same, one element or member per line, indented by two spaces per level; "null" when
    // the value cannot be encoded.
    std::string prettyString() const;

    // Numbers compare as doubles (0 equals -0, NaN equals nothing); objects by their key sets.
    friend bool operator==(const JSONValue&, const JSONValue&) = default;

    std::size_t hash() const;

private:
    std::variant<std::monostate, bool, double, std::string, Array, Object> m_value;
};

} // namespace tolvo

template <>
struct std::hash<tolvo::JSONValue> {
    std::size_t operator()(const tolvo::JSONValue& value) const noexcept { return value.hash(); }
};
