#pragma once

// Keyed JSON coding of the model's values, over nlohmann::json.
//
// Reading is strict: a bool is not a number, 3.7 is not an integer, a string is not a number; a
// null optional value reads as absent. Every error names the key path of the offending value,
// like "scenes[2].layers[0].content.fontSize". Writing refuses numbers that JSON cannot hold
// (NaN, infinity) with an error naming their path, writes 32-bit floats in their shortest
// round-tripping form, sorts object keys and pretty-prints.

#include "platform/uuid/UUID.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tolvo::coding {

using Json = nlohmann::json;

class DecodingError : public std::runtime_error {
public:
    enum class Kind { typeMismatch, valueNotFound, keyNotFound, dataCorrupted };

    DecodingError(Kind kind, std::string path, std::string description);

    Kind kind() const { return m_kind; }
    // The key path of the value that failed, empty for the top level.
    const std::string& path() const { return m_path; }
    const std::string& description() const { return m_description; }

private:
    Kind m_kind;
    std::string m_path;
    std::string m_description;
};

class EncodingError : public std::runtime_error {
public:
    EncodingError(std::string path, std::string description);
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// How a type is written and read: specialise with
//   static Json encode(const T&);
//   static T decode(const Decoder&);
template <class T>
struct Coder;

// One JSON value being read, with its key path.
class Decoder {
public:
    explicit Decoder(const Json& value, std::string path = {}) : m_value(&value), m_path(std::move(path)) {}

    const Json& json() const { return *m_value; }
    const std::string& path() const { return m_path; }
    bool isNull() const { return m_value->is_null(); }

    // Object members. `operator[]` requires the key and a non-null value; `optional` reads a
    // missing key and a null value alike as absent.
    bool contains(std::string_view key) const;
    Decoder operator[](std::string_view key) const;
    std::optional<Decoder> optional(std::string_view key) const;

    // Array elements.
    std::size_t count() const;
    Decoder operator[](std::size_t index) const;

    // Typed reads of this value.
    bool boolean() const;
    double number() const;
    float float32() const;
    std::int64_t int64() const;
    int int32() const;
    std::string string() const;
    UUID uuid() const;

    template <class T>
    T decode() const { return Coder<T>::decode(*this); }

    template <class T>
    T get(std::string_view key) const { return (*this)[key].template decode<T>(); }

    template <class T>
    std::optional<T> getOptional(std::string_view key) const
    {
        if (auto member = optional(key))
            return member->template decode<T>();
        return std::nullopt;
    }

    // The value at `key` when present and not null, else `fallback`.
    template <class T>
    T get(std::string_view key, T fallback) const
    {
        if (auto member = optional(key))
            return member->template decode<T>();
        return fallback;
    }

    template <class T>
    std::vector<T> array() const
    {
        const std::size_t n = count();
        std::vector<T> result;
        result.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            result.push_back((*this)[i].template decode<T>());
        return result;
    }

    // A fixed-length array of numbers: three for colours, positions and rotations, two for points.
    std::array<float, 3> vector3f() const;
    std::array<double, 2> vector2d() const;

    // An enumeration with a payload: an object with exactly one of `cases` as key, holding an
    // object with the payload under "_0". Returns the case found and a decoder of its payload.
    std::pair<std::string, Decoder> payloadCase(std::initializer_list<std::string_view> cases) const;

    // A dictionary keyed by UUIDs, stored as an array alternating key and value. A key that
    // occurs twice keeps its later value.
    template <class V, class Read>
    std::vector<std::pair<UUID, V>> alternatingDictionary(Read readValue) const
    {
        const std::size_t n = count();
        if (n % 2 != 0)
            fail(DecodingError::Kind::dataCorrupted, "Expected an even number of elements, alternating keys and values.");
        std::vector<std::pair<UUID, V>> result;
        result.reserve(n / 2);
        std::unordered_map<UUID, std::size_t> positions;
        positions.reserve(n / 2);
        for (std::size_t i = 0; i < n; i += 2) {
            UUID key = (*this)[i].uuid();
            V value = readValue((*this)[i + 1]);
            const auto [place, inserted] = positions.try_emplace(key, result.size());
            if (inserted)
                result.emplace_back(key, std::move(value));
            else
                result[place->second].second = std::move(value);
        }
        return result;
    }

    // An enumeration stored by its case name.
    template <class E, class FromString>
    E enumeration(FromString fromString, std::string_view typeName) const
    {
        const std::string text = string();
        if (auto value = fromString(text))
            return *value;
        fail(DecodingError::Kind::dataCorrupted,
             "Cannot initialize " + std::string(typeName) + " from invalid String value " + text);
    }

    [[noreturn]] void fail(DecodingError::Kind kind, const std::string& description) const;

private:
    void requireType(bool ok, const char* expected) const;
    std::string childPath(std::string_view key) const;
    std::string childPath(std::size_t index) const;

    const Json* m_value;
    std::string m_path;
};

// Writing. A non-finite number may sit in a tree being built; `serialize` refuses it.
Json number(float value);
Json number(double value);
Json uuid(const UUID& id);
Json vector3(float x, float y, float z);
Json vector3(const std::array<float, 3>& v);
Json vector2(double x, double y);
Json payloadCase(std::string_view caseName, Json payload);

template <class T>
Json encode(const T& value) { return Coder<T>::encode(value); }

template <class T>
Json encodeArray(const std::vector<T>& values)
{
    Json array = Json::array();
    for (const T& value : values)
        array.push_back(Coder<T>::encode(value));
    return array;
}

// An alternating key/value array, in the order given.
template <class Container, class Write>
Json alternatingDictionary(const Container& entries, Write writeValue)
{
    Json array = Json::array();
    for (const auto& [key, value] : entries) {
        array.push_back(uuid(key));
        array.push_back(writeValue(value));
    }
    return array;
}

// Parsing and printing of whole documents.
Json parse(std::string_view bytes);
// Pretty-printed UTF-8 with sorted keys; throws EncodingError for a NaN or an infinity.
std::string serialize(const Json& value);
// The same, without whitespace.
std::string serializeCompact(const Json& value);
// Throws EncodingError naming the first value JSON cannot hold.
void checkEncodable(const Json& value);

template <class T>
T decodeDocument(std::string_view bytes) { return Decoder(parse(bytes)).decode<T>(); }

// Coders of the plain types.
template <>
struct Coder<bool> {
    static Json encode(bool v) { return v; }
    static bool decode(const Decoder& d) { return d.boolean(); }
};
template <>
struct Coder<std::int64_t> {
    static Json encode(std::int64_t v) { return v; }
    static std::int64_t decode(const Decoder& d) { return d.int64(); }
};
template <>
struct Coder<int> {
    static Json encode(int v) { return v; }
    static int decode(const Decoder& d) { return d.int32(); }
};
template <>
struct Coder<float> {
    static Json encode(float v) { return number(v); }
    static float decode(const Decoder& d) { return d.float32(); }
};
template <>
struct Coder<double> {
    static Json encode(double v) { return number(v); }
    static double decode(const Decoder& d) { return d.number(); }
};
template <>
struct Coder<std::string> {
    static Json encode(const std::string& v) { return v; }
    static std::string decode(const Decoder& d) { return d.string(); }
};
template <>
struct Coder<UUID> {
    static Json encode(const UUID& v) { return uuid(v); }
    static UUID decode(const Decoder& d) { return d.uuid(); }
};
template <class T>
struct Coder<std::vector<T>> {
    static Json encode(const std::vector<T>& v) { return encodeArray(v); }
    static std::vector<T> decode(const Decoder& d) { return d.template array<T>(); }
};

} // namespace tolvo::coding
