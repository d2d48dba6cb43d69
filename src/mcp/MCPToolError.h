#pragma once

#include <stdexcept>
#include <string>

namespace tolvo {

// What a tool raises for a bad argument or a missing object; the assistant sees the message as
// the text of a result marked as an error.
class MCPToolError : public std::runtime_error {
public:
    explicit MCPToolError(const std::string& message) : std::runtime_error(message) {}
    std::string message() const { return what(); }
};

} // namespace tolvo
