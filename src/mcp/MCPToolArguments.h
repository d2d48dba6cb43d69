#pragma once

// Readers that take one argument out of a tool's arguments and check it. Every reader treats a
// missing member, a null member and an arguments value that is not an object alike: the argument
// is missing. A string reader also reads a member of another type as missing; only
// `numberArgument` refuses a wrong type. Failures throw MCPToolError with a message that begins
// with the key.

#include "data/DataField.h"
#include "mcp/JSONValue.h"
#include "mcp/MCPToolError.h"
#include "model/Color.h"
#include "model/TextAlignmentOption.h"
#include "model/TextWeight.h"
#include "platform/coding/EnumNames.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvo::MCPTools {

// The member under `key` unless it is missing or null.
const JSONValue* argument(const JSONValue& arguments, std::string_view key);
// The names of the members given with a value other than null.
std::vector<std::string> givenArgumentNames(const JSONValue& arguments);

// A string member as it is; missing for any other type.
std::optional<std::string> stringArgument(const JSONValue& arguments, std::string_view key);
// A boolean member; missing for any other type (a wrong type is ignored, not an error).
std::optional<bool> boolArgument(const JSONValue& arguments, std::string_view key);
// A finite number within the bounds after conversion to single precision (both inclusive):
// "<key> must be between 64.0 and 8192.0; got 10.0." or "<key> must be a number.".
std::optional<float> numberArgument(const JSONValue& arguments, std::string_view key, float minimum, float maximum);
// A string parsed with `parseColor`.
std::optional<Color> colorArgument(const JSONValue& arguments, std::string_view key);
// Trimmed of white space and line breaks; "<key> can't be empty." when nothing is left.
std::optional<std::string> nonEmptyString(const JSONValue& arguments, std::string_view key);
// "~" expanded to the home folder, "." and ".." resolved; "<key> must be an absolute path."
std::optional<std::string> absolutePath(const JSONValue& arguments, std::string_view key);

// An enumeration by its stored case name, compared exactly:
// "<key> must be one of: <the names in declaration order, joined by ", ">."
template <NamedEnum E>
std::optional<E> enumArgument(const JSONValue& arguments, std::string_view key)
{
    const auto text = stringArgument(arguments, key);
    if (!text)
        return std::nullopt;
    if (const auto value = enumFromString<E>(*text))
        return value;
    throw MCPToolError(std::string(key) + " must be one of: " + enumNames<E>().joinedNames(", ") + ".");
}

inline std::optional<DataFieldType> fieldTypeArgument(const JSONValue& arguments, std::string_view key)
{
    return enumArgument<DataFieldType>(arguments, key);
}
inline std::optional<TextWeight> weightArgument(const JSONValue& arguments, std::string_view key)
{
    return enumArgument<TextWeight>(arguments, key);
}
inline std::optional<TextAlignmentOption> alignmentArgument(const JSONValue& arguments, std::string_view key)
{
    return enumArgument<TextAlignmentOption>(arguments, key);
}
inline std::optional<TextVerticalAlignment> verticalAlignmentArgument(const JSONValue& arguments, std::string_view key)
{
    return enumArgument<TextVerticalAlignment>(arguments, key);
}

// Numbers in messages: the shortest text that reads back to the same value, with ".0" added
// when it would otherwise look like an integer (64 → "64.0").
std::string messageNumber(float value);
std::string messageNumber(double value);

} // namespace tolvo::MCPTools
