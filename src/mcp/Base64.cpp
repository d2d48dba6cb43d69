#include "mcp/Base64.h"

#include <array>
#include <bit>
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
    std::string out((bytes.size() + 2) / 3 * 4, '=');
    const std::uint8_t* in = bytes.data();
    const std::uint8_t* const end = in + bytes.size();
    char* next = out.data();
    // Six bytes at a time while eight can be read: read as one big-endian word, their 48 bits are
    // four 12-bit values, whose eight characters are stored at once.
    while (end - in >= 8) {
        std::uint64_t word;
        std::memcpy(&word, in, 8);
        if constexpr (std::endian::native == std::endian::little)
            word = __builtin_bswap64(word);
        char characters[8];
        std::memcpy(characters, &pairs[2 * (word >> 52)], 2);
        std::memcpy(characters + 2, &pairs[2 * ((word >> 40) & 0xFFF)], 2);
        std::memcpy(characters + 4, &pairs[2 * ((word >> 28) & 0xFFF)], 2);
        std::memcpy(characters + 6, &pairs[2 * ((word >> 16) & 0xFFF)], 2);
        std::memcpy(next, characters, 8);
        in += 6;
        next += 8;
    }
    for (; end - in >= 3; in += 3, next += 4) {
        const std::uint32_t value = std::uint32_t(in[0]) << 16 | std::uint32_t(in[1]) << 8 | in[2];
        std::memcpy(next, &pairs[2 * (value >> 12)], 2);
        std::memcpy(next + 2, &pairs[2 * (value & 0xFFF)], 2);
    }
    const std::size_t rest = std::size_t(end - in);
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
