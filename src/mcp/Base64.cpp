#include "mcp/Base64.h"

#include <array>
#include <cstring>

namespace tolvo {

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The two characters of every 12-bit value, so that three bytes take two lookups.
constexpr std::array<char, 8192> pairs = [] {
    std::array<char, 8192> table {};
    for (std::size_t value = 0; value < 4096; ++value) {
        table[2 * value] = alphabet[value >> 6];
        table[2 * value + 1] = alphabet[value & 63];
    }
    return table;
}();

} // namespace

std::string base64Encoded(std::span<const std::uint8_t> bytes)
{
    const std::size_t whole = bytes.size() / 3;
    std::string out((bytes.size() + 2) / 3 * 4, '=');
    const std::uint8_t* in = bytes.data();
    char* next = out.data();
    for (std::size_t i = 0; i < whole; ++i, in += 3, next += 4) {
        const std::uint32_t value = std::uint32_t(in[0]) << 16 | std::uint32_t(in[1]) << 8 | in[2];
        std::memcpy(next, &pairs[2 * (value >> 12)], 2);
        std::memcpy(next + 2, &pairs[2 * (value & 0xFFF)], 2);
    }
    const std::size_t rest = bytes.size() - whole * 3;
    if (rest > 0) {
        const std::uint32_t value = std::uint32_t(in[0]) << 16 | (rest == 2 ? std::uint32_t(in[1]) << 8 : 0);
        next[0] = alphabet[value >> 18];
        next[1] = alphabet[(value >> 12) & 63];
        if (rest == 2)
            next[2] = alphabet[(value >> 6) & 63];
    }
    return out;
}

} // namespace tolvo
