#include "mcp/JSONValue.h"

#include "platform/hashing/Hasher.h"
#include "platform/text/UTF8.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tolvo {

namespace {

// Builds the value straight from the parser's events, so no intermediate tree is made and the
// nesting limit is enforced before anything deep is built.
class Builder final : public nlohmann::json_sax<nlohmann::json> {
public:
    JSONValue result;
    bool tooDeep = false;

    bool null() override { return add(nullptr); }
    bool boolean(bool value) override { return add(value); }
    bool number_integer(number_integer_t value) override { return add(static_cast<double>(value)); }
    bool number_unsigned(number_unsigned_t value) override { return add(static_cast<double>(value)); }
    // JSON cannot hold what overflows a double; such text is refused rather than read as infinity.
    bool number_float(number_float_t value, const string_t&) override { return std::isfinite(value) && add(value); }
    bool string(string_t& value) override { return add(std::move(value)); }
    bool binary(binary_t&) override { return false; }

    bool start_object(std::size_t) override { return open(JSONValue::Object {}); }
    bool key(string_t& value) override
    {
        m_keys.back() = std::move(value);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(JSONValue::Array {}); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override
    {
        m_error = error.what();
        return false;
    }

    const std::string& error() const { return m_error; }

private:
    bool open(JSONValue container)
    {
        if (m_stack.size() >= JSONValue::maximumDepth) {
            tooDeep = true;
            return false;
        }
        m_stack.push_back(std::move(container));
        m_keys.emplace_back();
        return true;
    }

    bool close()
    {
        JSONValue done = std::move(m_stack.back());
        m_stack.pop_back();
        m_keys.pop_back();
        return add(std::move(done));
    }

    bool add(JSONValue value)
    {
        if (m_stack.empty()) {
            result = std::move(value);
        } else if (auto* array = m_stack.back().ifArray()) {
            array->push_back(std::move(value));
        } else {
            // A repeated key keeps its later value, as the parser reads it.
            (*m_stack.back().ifObject())[m_keys.back()] = std::move(value);
        }
        return true;
    }

    std::vector<JSONValue> m_stack;
    std::vector<std::string> m_keys;
    std::string m_error;
};

void writeNumber(std::string& out, double value)
{
    if (std::round(value) == value && std::fabs(value) < 1e15) {
        // -0 is written as 0.
        const auto integer = static_cast<std::int64_t>(value);
        char buffer[24];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, integer).ptr;
        out.append(buffer, end);
        return;
    }
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end);
}

// 0 when each of the eight bytes at `bytes` is printable ASCII other than a quote or a backslash,
// which a string is written with as they are. A byte below `n` (at most 0x80) borrows into its top
// bit when `n` is subtracted from it, and only such a byte starts a borrow; bytes from 0x80 up are
// caught by their own top bit.
std::uint64_t unplainASCII8(const char* bytes)
{
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t tops = 0x8080808080808080;
    const auto anyBelow = [](std::uint64_t word, std::uint64_t n) { return (word - ones * n) & ~word & tops; };
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    return (word & tops) | anyBelow(word, 0x20) | anyBelow(word ^ (ones * '"'), 1) | anyBelow(word ^ (ones * '\\'), 1);
}

// Escapes only what JSON requires; bytes that are not UTF-8 (a file name from a foreign disk,
// say) become U+FFFD, so that the reply stays one valid JSON text. Plain text, all of a long
// string such as an image's Base64, is passed over a word at a time (four while a long run lasts)
// and copied once.
void writeString(std::string& out, std::string_view text)
{
    static constexpr char hex[] = "0123456789abcdef";
    out.push_back('"');
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size();) {
        while (text.size() - i >= 32
               && (unplainASCII8(text.data() + i) | unplainASCII8(text.data() + i + 8) | unplainASCII8(text.data() + i + 16)
                   | unplainASCII8(text.data() + i + 24)) == 0)
            i += 32;
        while (text.size() - i >= 8 && unplainASCII8(text.data() + i) == 0)
            i += 8;
        if (i == text.size())
            break;
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
            ++i;
            continue;
        }
        if (c >= 0x80) {
            std::size_t next = i;
            if (decodeUTF8(text, next)) {
                i = next;
                continue;
            }
        }
        out.append(text.substr(runStart, i - runStart));
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c >= 0x80) {
                out += "\xEF\xBF\xBD";
            } else {
                out += "\\u00";
                out.push_back(hex[c >> 4]);
                out.push_back(hex[c & 0xF]);
            }
        }
        ++i;
        runStart = i;
    }
    out.append(text.substr(runStart));
    out.push_back('"');
}

void newline(std::string& out, int indent)
{
    out.push_back('\n');
    out.append(static_cast<std::size_t>(indent) * 2, ' ');
}

// `indent` < 0 writes compactly. Assumes every number is finite.
void write(std::string& out, const JSONValue& value, int indent)
{
    const bool pretty = indent >= 0;
    switch (value.kind()) {
    case JSONValue::Kind::null: out += "null"; return;
    case JSONValue::Kind::boolean: out += *value.ifBool() ? "true" : "false"; return;
    case JSONValue::Kind::number: writeNumber(out, *value.ifNumber()); return;
    case JSONValue::Kind::string: writeString(out, *value.ifString()); return;
    case JSONValue::Kind::array: {
        const auto& array = *value.ifArray();
        out.push_back('[');
        bool first = true;
        for (const JSONValue& element : array) {
            if (!first)
                out.push_back(',');
            first = false;
            if (pretty)
                newline(out, indent + 1);
            write(out, element, pretty ? indent + 1 : -1);
        }
        if (pretty && !array.empty())
            newline(out, indent);
        out.push_back(']');
        return;
    }
    case JSONValue::Kind::object: {
        const auto& object = *value.ifObject();
        out.push_back('{');
        bool first = true;
        for (const auto& [key, member] : object) {
            if (!first)
                out.push_back(',');
            first = false;
            if (pretty)
                newline(out, indent + 1);
            writeString(out, key);
            out += pretty ? ": " : ":";
            write(out, member, pretty ? indent + 1 : -1);
        }
        if (pretty && !object.empty())
            newline(out, indent);
        out.push_back('}');
        return;
    }
    }
}

// About the compact encoding's length (exact for plain strings, a guess for numbers), reserved up
// front so that a megabyte string is not copied again as the text grows around it.
std::size_t encodedSizeHint(const JSONValue& value)
{
    switch (value.kind()) {
    case JSONValue::Kind::string: return value.ifString()->size() + 2;
    case JSONValue::Kind::array: {
        std::size_t size = 2;
        for (const JSONValue& element : *value.ifArray())
            size += encodedSizeHint(element) + 1;
        return size;
    }
    case JSONValue::Kind::object: {
        std::size_t size = 2;
        for (const auto& [key, member] : *value.ifObject())
            size += key.size() + 4 + encodedSizeHint(member);
        return size;
    }
    default: return 24;
    }
}

} // namespace

JSONValue JSONValue::array(std::initializer_list<JSONValue> elements)
{
    return JSONValue(Array(elements));
}

JSONValue JSONValue::object(std::initializer_list<std::pair<std::string, JSONValue>> members)
{
    Object object;
    for (const auto& [key, value] : members) {
        if (!object.emplace(key, value).second) {
            std::fprintf(stderr, "JSONValue object literal repeats the key \"%s\"\n", key.c_str());
            std::abort();
        }
    }
    return JSONValue(std::move(object));
}

JSONValue JSONValue::decode(std::string_view bytes)
{
    Builder builder;
    const bool ok = nlohmann::json::sax_parse(bytes.begin(), bytes.end(), &builder, nlohmann::json::input_format_t::json, true);
    if (!ok) {
        if (builder.tooDeep)
            throw DecodingError("The JSON text nests more than " + std::to_string(maximumDepth) + " levels deep.");
        throw DecodingError(builder.error().empty() ? "The data is not valid JSON." : builder.error());
    }
    return std::move(builder.result);
}

const JSONValue* JSONValue::member(std::string_view key) const
{
    const Object* object = ifObject();
    if (!object)
        return nullptr;
    const auto found = object->find(key);
    return found == object->end() ? nullptr : &found->second;
}

void JSONValue::set(std::string key, JSONValue value)
{
    if (!isObject())
        m_value = Object {};
    std::get<Object>(m_value).insert_or_assign(std::move(key), std::move(value));
}

void JSONValue::append(JSONValue value)
{
    if (!isArray())
        m_value = Array {};
    std::get<Array>(m_value).push_back(std::move(value));
}

bool JSONValue::isEncodable() const
{
    switch (kind()) {
    case Kind::number: return std::isfinite(*ifNumber());
    case Kind::array:
        for (const JSONValue& element : *ifArray()) {
            if (!element.isEncodable())
                return false;
        }
        return true;
    case Kind::object:
        for (const auto& [key, member] : *ifObject()) {
            if (!member.isEncodable())
                return false;
        }
        return true;
    default: return true;
    }
}

std::string JSONValue::encodedData() const
{
    if (!isEncodable())
        throw EncodingError("A number that JSON cannot hold (NaN or infinity) cannot be encoded.");
    std::string out;
    out.reserve(encodedSizeHint(*this) + 64);
    write(out, *this, -1);
    return out;
}

std::string JSONValue::prettyString() const
{
    if (!isEncodable())
        return "null";
    std::string out;
    write(out, *this, 0);
    return out;
}

std::size_t JSONValue::hash() const
{
    Hasher hasher;
    hasher.combine(static_cast<int>(kind()));
    switch (kind()) {
    case Kind::null: break;
    case Kind::boolean: hasher.combine(*ifBool()); break;
    case Kind::number: hasher.combine(*ifNumber()); break;
    case Kind::string: hasher.combine(std::string_view(*ifString())); break;
    case Kind::array:
        hasher.combine(ifArray()->size());
        for (const JSONValue& element : *ifArray())
            hasher.combine(element.hash());
        break;
    case Kind::object: {
        // Summed so that the hash does not depend on member order.
        std::size_t members = 0;
        for (const auto& [key, member] : *ifObject()) {
            Hasher pair;
            pair.combine(std::string_view(key));
            pair.combine(member.hash());
            members += pair.finalize();
        }
        hasher.combine(members);
        break;
    }
    }
    return hasher.finalize();
}

} // namespace tolvo
