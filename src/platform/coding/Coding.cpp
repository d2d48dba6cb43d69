#include "platform/coding/Coding.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tolvo::coding {

namespace {

std::string describe(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "an unsupported value";
    }
}

std::string joinPath(const std::string& path, std::string_view key)
{
    if (path.empty())
        return std::string(key);
    std::string result;
    result.reserve(path.size() + 1 + key.size());
    result += path;
    result += '.';
    result += key;
    return result;
}

std::string locate(const std::string& path, const std::string& description)
{
    return path.empty() ? description : path + ": " + description;
}

} // namespace

DecodingError::DecodingError(Kind kind, std::string path, std::string description)
    : std::runtime_error(locate(path, description))
    , m_kind(kind)
    , m_path(std::move(path))
    , m_description(std::move(description))
{
}

EncodingError::EncodingError(std::string path, std::string description)
    : std::runtime_error(locate(path, description))
    , m_path(std::move(path))
{
}

void Decoder::fail(DecodingError::Kind kind, const std::string& description) const
{
    throw DecodingError(kind, m_path, description);
}

void Decoder::requireType(bool ok, const char* expected) const
{
    if (ok)
        return;
    if (m_value->is_null())
        fail(DecodingError::Kind::valueNotFound, std::string("Expected ") + expected + " but found null instead.");
    fail(DecodingError::Kind::typeMismatch, std::string("Expected ") + expected + " but found " + describe(*m_value) + " instead.");
}

std::string Decoder::childPath(std::string_view key) const { return joinPath(m_path, key); }

std::string Decoder::childPath(std::size_t index) const { return m_path + "[" + std::to_string(index) + "]"; }

bool Decoder::contains(std::string_view key) const
{
    if (!m_value->is_object())
        return false;
    const auto it = m_value->find(key);
    return it != m_value->end() && !it->is_null();
}

Decoder Decoder::operator[](std::string_view key) const
{
    requireType(m_value->is_object(), "an object");
    const auto it = m_value->find(key);
    if (it == m_value->end())
        throw DecodingError(DecodingError::Kind::keyNotFound, childPath(key), "No value associated with key \"" + std::string(key) + "\".");
    if (it->is_null())
        throw DecodingError(DecodingError::Kind::valueNotFound, childPath(key), "Expected a value but found null instead.");
    return Decoder(*it, childPath(key));
}

std::optional<Decoder> Decoder::optional(std::string_view key) const
{
    requireType(m_value->is_object(), "an object");
    const auto it = m_value->find(key);
    if (it == m_value->end() || it->is_null())
        return std::nullopt;
    return Decoder(*it, childPath(key));
}

std::size_t Decoder::count() const
{
    requireType(m_value->is_array(), "an array");
    return m_value->size();
}

Decoder Decoder::operator[](std::size_t index) const
{
    requireType(m_value->is_array(), "an array");
    if (index >= m_value->size())
        throw DecodingError(DecodingError::Kind::valueNotFound, childPath(index), "Unkeyed container is at end.");
    return Decoder((*m_value)[index], childPath(index));
}

bool Decoder::boolean() const
{
    requireType(m_value->is_boolean(), "a boolean");
    return m_value->get<bool>();
}

double Decoder::number() const
{
    requireType(m_value->is_number(), "a number");
    return m_value->get<double>();
}

float Decoder::float32() const
{
    const double value = number();
    if (std::isfinite(value) && std::abs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        fail(DecodingError::Kind::dataCorrupted, "Parsed JSON number does not fit in Float.");
    return static_cast<float>(value);
}

std::int64_t Decoder::int64() const
{
    requireType(m_value->is_number(), "an integer");
    if (m_value->is_number_integer())
        return m_value->get<std::int64_t>();
    if (m_value->is_number_unsigned()) {
        const auto value = m_value->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            fail(DecodingError::Kind::dataCorrupted, "Parsed JSON number does not fit in Int.");
        return static_cast<std::int64_t>(value);
    }
    // A float is accepted only when it names an integer exactly (3.0, not 3.7).
    const double value = m_value->get<double>();
    if (value != std::trunc(value) || !(value >= -9223372036854775808.0 && value < 9223372036854775808.0))
        fail(DecodingError::Kind::dataCorrupted, "Parsed JSON number does not fit in Int.");
    return static_cast<std::int64_t>(value);
}

int Decoder::int32() const
{
    const std::int64_t value = int64();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        fail(DecodingError::Kind::dataCorrupted, "Parsed JSON number does not fit in Int32.");
    return static_cast<int>(value);
}

std::string Decoder::string() const
{
    requireType(m_value->is_string(), "a string");
    return m_value->get<std::string>();
}

UUID Decoder::uuid() const
{
    const std::string text = string();
    if (auto id = UUID::fromString(text))
        return *id;
    fail(DecodingError::Kind::dataCorrupted, "Attempted to decode UUID from invalid UUID string.");
}

std::array<float, 3> Decoder::vector3f() const
{
    if (count() != 3)
        fail(DecodingError::Kind::dataCorrupted, "Expected an array of exactly three numbers.");
    return { (*this)[std::size_t(0)].float32(), (*this)[std::size_t(1)].float32(), (*this)[std::size_t(2)].float32() };
}

std::array<double, 2> Decoder::vector2d() const
{
    if (count() != 2)
        fail(DecodingError::Kind::dataCorrupted, "Expected an array of exactly two numbers.");
    return { (*this)[std::size_t(0)].number(), (*this)[std::size_t(1)].number() };
}

std::pair<std::string, Decoder> Decoder::payloadCase(std::initializer_list<std::string_view> cases) const
{
    requireType(m_value->is_object(), "an object");
    std::optional<std::string_view> found;
    int present = 0;
    for (std::string_view name : cases) {
        if (m_value->contains(name)) {
            ++present;
            found = name;
        }
    }
    if (present != 1)
        fail(DecodingError::Kind::typeMismatch, "Invalid number of keys found, expected one.");
    const Decoder payload = (*this)[*found];
    return { std::string(*found), payload["_0"] };
}

Json number(float value)
{
    if (!std::isfinite(value))
        return Json(static_cast<double>(value));
    // Write the shortest decimal that reads back as the same float, not the float's widened double.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    double widened = 0;
    std::from_chars(buffer, result.ptr, widened);
    return Json(widened);
}

Json number(double value) { return Json(value); }

Json uuid(const UUID& id) { return id.toString(); }

Json vector3(float x, float y, float z) { return Json::array({ number(x), number(y), number(z) }); }

Json vector3(const std::array<float, 3>& v) { return vector3(v[0], v[1], v[2]); }

Json vector2(double x, double y) { return Json::array({ number(x), number(y) }); }

Json payloadCase(std::string_view caseName, Json payload)
{
    Json wrapper = Json::object();
    wrapper["_0"] = std::move(payload);
    Json object = Json::object();
    object[std::string(caseName)] = std::move(wrapper);
    return object;
}

Json parse(std::string_view bytes)
{
    Json value = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (value.is_discarded())
        throw DecodingError(DecodingError::Kind::dataCorrupted, {}, "The given data was not valid JSON.");
    return value;
}

namespace {

void checkValue(const Json& value, std::string& path)
{
    switch (value.type()) {
    case Json::value_t::number_float:
        if (!std::isfinite(value.get<double>()))
            throw EncodingError(path, "Unable to encode " + std::to_string(value.get<double>()) + " directly in JSON.");
        break;
    case Json::value_t::array: {
        const std::size_t length = path.size();
        for (std::size_t i = 0; i < value.size(); ++i) {
            path += "[" + std::to_string(i) + "]";
            checkValue(value[i], path);
            path.resize(length);
        }
        break;
    }
    case Json::value_t::object: {
        const std::size_t length = path.size();
        for (const auto& [key, member] : value.items()) {
            if (!path.empty())
                path += '.';
            path += key;
            checkValue(member, path);
            path.resize(length);
        }
        break;
    }
    default:
        break;
    }
}

bool holdsNonFinite(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::number_float:
        return !std::isfinite(value.get<double>());
    case Json::value_t::array:
    case Json::value_t::object:
        for (const Json& member : value) {
            if (holdsNonFinite(member))
                return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace

void checkEncodable(const Json& value)
{
    // Key paths are built only for a tree known to fail, so the common case allocates nothing.
    if (!holdsNonFinite(value))
        return;
    std::string path;
    checkValue(value, path);
}

namespace {

std::string dump(const Json& value, int indent)
{
    checkEncodable(value);
    try {
        return value.dump(indent, ' ', false, Json::error_handler_t::strict);
    } catch (const Json::type_error& error) {
        throw EncodingError({}, "A text is not valid UTF-8.");
    }
}

} // namespace

std::string serialize(const Json& value) { return dump(value, 2); }

std::string serializeCompact(const Json& value) { return dump(value, -1); }

} // namespace tolvo::coding
