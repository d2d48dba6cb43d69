#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tolvo {

// Standard Base64 (RFC 4648, with padding), written straight into the string a reply carries: a
// full-size rendered PNG is megabytes, and every extra copy of it costs fresh pages.
std::string base64Encoded(std::span<const std::uint8_t> bytes);

} // namespace tolvo
