#include "mcp/MCPToolArguments.h"

#include "mcp/MCPToolColor.h"
#include "model/StringFunctions.h"

#include <QDir>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>

namespace tolvo::MCPTools {

namespace {

// The shortest digits that read back to the value, written out as people write bounds
// ("-100000.0"); only values whose plain digits would run long take the exponent form.
template <class Number>
std::string shortestWithFraction(Number value)
{
    constexpr std::size_t longestPlain = 24;
    char buffer[512]; // the plain form of the largest double has 309 digits
    const auto plain = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text(buffer, plain.ptr);
    if (plain.ec != std::errc() || text.size() > longestPlain)
        text.assign(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
    if (text.find_first_of(".einf") == std::string::npos)
        text += ".0";
    return text;
}

} // namespace

std::string messageNumber(float value) { return shortestWithFraction(value); }
std::string messageNumber(double value) { return shortestWithFraction(value); }

const JSONValue* argument(const JSONValue& arguments, std::string_view key)
{
    const JSONValue* value = arguments.member(key);
    return value && !value->isNull() ? value : nullptr;
}

std::vector<std::string> givenArgumentNames(const JSONValue& arguments)
{
    std::vector<std::string> names;
    if (const auto* object = arguments.ifObject()) {
        for (const auto& [key, value] : *object) {
            if (!value.isNull())
                names.push_back(key);
        }
    }
    return names;
}

std::optional<std::string> stringArgument(const JSONValue& arguments, std::string_view key)
{
    const JSONValue* value = argument(arguments, key);
    const std::string* text = value ? value->ifString() : nullptr;
    if (!text)
        return std::nullopt;
    return *text;
}

std::optional<bool> boolArgument(const JSONValue& arguments, std::string_view key)
{
    const JSONValue* value = argument(arguments, key);
    const bool* flag = value ? value->ifBool() : nullptr;
    if (!flag)
        return std::nullopt;
    return *flag;
}

std::optional<float> numberArgument(const JSONValue& arguments, std::string_view key, float minimum, float maximum)
{
    const JSONValue* value = argument(arguments, key);
    if (!value)
        return std::nullopt;
    const double* number = value->ifNumber();
    if (!number || !std::isfinite(*number))
        throw MCPToolError(std::string(key) + " must be a number.");
    // Beyond the float range the conversion itself is undefined; such a value is beyond any bound.
    constexpr double floatMax = std::numeric_limits<float>::max();
    const bool representable = *number >= -floatMax && *number <= floatMax;
    const float single = representable ? static_cast<float>(*number) : 0;
    if (!representable || !(single >= minimum && single <= maximum)) {
        throw MCPToolError(std::string(key) + " must be between " + messageNumber(minimum) + " and " + messageNumber(maximum)
            + "; got " + messageNumber(*number) + ".");
    }
    return single;
}

std::optional<Color> colorArgument(const JSONValue& arguments, std::string_view key)
{
    const auto text = stringArgument(arguments, key);
    if (!text)
        return std::nullopt;
    return parseColor(*text, key);
}

std::optional<std::string> nonEmptyString(const JSONValue& arguments, std::string_view key)
{
    const auto text = stringArgument(arguments, key);
    if (!text)
        return std::nullopt;
    std::string trimmed = trimmingWhitespaceAndNewlines(*text);
    if (trimmed.empty())
        throw MCPToolError(std::string(key) + " can't be empty.");
    return trimmed;
}

std::optional<std::string> absolutePath(const JSONValue& arguments, std::string_view key)
{
    auto text = stringArgument(arguments, key);
    if (!text)
        return std::nullopt;
    std::string path = std::move(*text);
    // The system reads a path only up to its first NUL: what lies after it would be ignored.
    if (path.find('\0') != std::string::npos)
        throw MCPToolError(std::string(key) + " must be an absolute path.");
    if (path == "~" || path.starts_with("~/"))
        path = QDir::homePath().toStdString() + path.substr(1);
    if (!path.starts_with('/'))
        throw MCPToolError(std::string(key) + " must be an absolute path.");
    std::string normal = std::filesystem::path(path).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

} // namespace tolvo::MCPTools
