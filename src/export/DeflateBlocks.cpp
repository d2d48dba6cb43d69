#include "export/DeflateBlocks.h"

#include <array>
#include <cstring>

namespace tolvo {

namespace {

// The stream's bits, least significant first; reading past the end marks it failed.
class BitReader {
public:
    BitReader(const std::uint8_t* data, std::size_t length) : m_start(data), m_next(data), m_end(data + length) {}

    bool failed() const { return m_failed; }
    std::uint64_t position() const { return std::uint64_t(m_next - m_start) * 8 - m_count; }

    // At least 56 bits held unless the stream ends first. With eight bytes left, they are loaded
    // at once: the bits above the count are then those of the bytes not yet taken, which the
    // next load puts in the same places again.
    void refill()
    {
        if (m_end - m_next >= 8) {
            std::uint64_t word;
            std::memcpy(&word, m_next, 8);
            m_buffer |= word << m_count;
            m_next += (63 - m_count) >> 3;
            m_count |= 56;
            return;
        }
        while (m_count <= 56 && m_next != m_end) {
            m_buffer |= std::uint64_t(*m_next++) << m_count;
            m_count += 8;
        }
    }
    std::uint32_t peek(unsigned bits) const { return std::uint32_t(m_buffer & ((std::uint64_t(1) << bits) - 1)); }
    void drop(unsigned bits)
    {
        if (bits > m_count) {
            m_failed = true;
            bits = m_count;
        }
        m_buffer >>= bits;
        m_count -= bits;
    }
    std::uint32_t read(unsigned bits)
    {
        refill();
        const std::uint32_t value = peek(bits);
        drop(bits);
        return value;
    }
    void alignToByte() { drop(m_count % 8); }
    // Skips whole bytes from a byte boundary: those held first, then the rest unread.
    void skipBytes(std::size_t bytes)
    {
        const std::size_t held = m_count / 8;
        if (bytes <= held) {
            drop(unsigned(bytes * 8));
            return;
        }
        m_buffer = 0;
        m_count = 0;
        bytes -= held;
        if (bytes > std::size_t(m_end - m_next)) {
            m_failed = true;
            bytes = std::size_t(m_end - m_next);
        }
        m_next += bytes;
    }

private:
    const std::uint8_t* m_start;
    const std::uint8_t* m_next;
    const std::uint8_t* m_end;
    std::uint64_t m_buffer = 0;
    unsigned m_count = 0;
    bool m_failed = false;
};

// Extra bits after each symbol of the literal/length alphabet and of the distance alphabet.
constexpr std::array<std::uint8_t, 288> lengthExtraBits = [] {
    std::array<std::uint8_t, 288> extra {};
    for (unsigned index = 8; index < 28; ++index)
        extra[257 + index] = std::uint8_t((index - 4) / 4);
    return extra;
}();
constexpr std::array<std::uint8_t, 32> distanceExtraBits = [] {
    std::array<std::uint8_t, 32> extra {};
    for (unsigned symbol = 4; symbol < 30; ++symbol)
        extra[symbol] = std::uint8_t((symbol >> 1) - 1);
    return extra;
}();

// Every byte with its bits in the opposite order.
constexpr std::array<std::uint8_t, 256> reversedBytes = [] {
    std::array<std::uint8_t, 256> reversed {};
    for (unsigned byte = 0; byte < 256; ++byte) {
        for (unsigned b = 0; b < 8; ++b)
            reversed[byte] |= std::uint8_t(((byte >> b) & 1u) << (7 - b));
    }
    return reversed;
}();

// A canonical Huffman code, read through a table indexed by the next `RootBits` bits of the
// stream. An entry holds the bits to skip (the code and the extra bits after it), the symbol above
// them, and whether a distance code follows that the entry does not cover; 0 where no code fits.
// Skipping a symbol with its extra bits is then one lookup and one drop.
// A block's literal and distance tables are cut at 11 bits rather than at the longest code (up to
// 15 bits): at 15 a table is 64 KiB, built again for every block and mostly out of the first-level
// cache, while codes longer than 11 bits are rare by their very length. Their first bits lead to
// `longer`, which sends the lookup down the slow path that reads the code bit by bit.
template <unsigned RootBits>
struct Huffman {
    static constexpr unsigned rootBits = RootBits;
    static constexpr std::uint16_t distanceFollows = 1 << 14;
    static constexpr std::uint16_t longer = 0xFFFF; // no symbol is that large

    std::array<std::uint16_t, std::size_t(1) << rootBits> table;
    // For the slow path: how many codes have each length, and the symbols in the code's order
    // (by length, then by value).
    std::array<std::uint16_t, 16> counts;
    std::array<std::uint16_t, 288> sorted;
    const std::uint8_t* extraBits = nullptr;
    // Symbols from this one on are not in the alphabet: reading one is an error.
    unsigned usable = 0;

    static unsigned symbolOf(std::uint16_t entry) { return (entry >> 5) & 0x1FF; }
    static unsigned bitsOf(std::uint16_t entry) { return entry & 31; }

    // False when the lengths make more codes than fit; fewer is fine until a missing one is read.
    // With `distances` (built first), a length's entry also takes the distance after it wherever
    // the table's bits hold that distance's whole code (its extra bits may lie beyond them; all
    // told at most 11 + 13 bits): most matches are then skipped in one lookup instead of two that
    // wait for each other.
    bool build(const std::uint8_t* lengths, unsigned symbols, const std::uint8_t* extra = nullptr, unsigned usableSymbols = 288,
               const Huffman* distances = nullptr)
    {
        extraBits = extra;
        usable = usableSymbols;
        counts = {};
        for (unsigned s = 0; s < symbols; ++s)
            ++counts[lengths[s]];
        counts[0] = 0;
        int left = 1;
        for (unsigned length = 1; length < 16; ++length) {
            left = left * 2 - int(counts[length]);
            if (left < 0)
                return false; // more codes than the lengths allow
        }
        // A complete code writes every entry; only an incomplete one leaves entries for no code.
        if (left > 0)
            table.fill(0);
        std::array<unsigned, 16> next {};
        std::array<unsigned, 16> place {};
        for (unsigned length = 1, code = 0; length < 16; ++length) {
            code = (code + counts[length - 1]) << 1;
            next[length] = code;
            if (length > 1)
                place[length] = place[length - 1] + counts[length - 1];
        }
        for (unsigned s = 0; s < symbols; ++s) {
            const unsigned length = lengths[s];
            if (!length)
                continue;
            sorted[place[length]++] = std::uint16_t(s);
            // Codes are sent from their top bit down, so the table is indexed by them reversed.
            const unsigned code = next[length]++;
            const unsigned reversed = (unsigned(reversedBytes[code & 0xFF]) << 8 | reversedBytes[code >> 8]) >> (16 - length);
            if (length > rootBits) {
                table[reversed & (table.size() - 1)] = longer;
                continue;
            }
            const std::uint16_t entry = entryOf(s, length);
            const std::size_t step = std::size_t(1) << length;
            if (distances && (entry & distanceFollows) && bitsOf(entry) < rootBits) {
                for (std::size_t i = reversed; i < table.size(); i += step)
                    table[i] = withDistance(entry, distances->table[i >> bitsOf(entry)], *distances);
            } else {
                for (std::size_t i = reversed; i < table.size(); i += step)
                    table[i] = entry;
            }
        }
        return true;
    }

    // The entry of the next code, 0 when the bits fit none. The reader holds enough bits
    // (refilled by the caller).
    std::uint16_t entry(const BitReader& in) const
    {
        const std::uint16_t found = table[in.peek(rootBits)];
        return found != longer ? found : longEntry(in.peek(15));
    }

    // The next symbol, or a number no alphabet holds when the bits fit no code.
    unsigned decode(BitReader& in) const
    {
        const std::uint16_t found = entry(in);
        if (found == 0)
            return 0xFFFF;
        in.drop(bitsOf(found));
        return symbolOf(found);
    }

    // The entry of a symbol's code of `length` bits alone.
    std::uint16_t entryOf(unsigned symbol, unsigned length) const
    {
        if (symbol >= usable)
            return 0;
        const unsigned bits = length + (extraBits ? extraBits[symbol] : 0);
        return std::uint16_t((symbol > 256 ? distanceFollows : 0) | symbol << 5 | bits);
    }

    // A length's entry, taking the distance entry found after it where the distance's code lies
    // wholly within the table's bits.
    static std::uint16_t withDistance(std::uint16_t length, std::uint16_t distance, const Huffman& distances)
    {
        if (distance == 0 || distance == longer)
            return length;
        const unsigned distanceCode = bitsOf(distance) - distances.extraBits[symbolOf(distance)];
        if (bitsOf(length) + distanceCode > rootBits)
            return length;
        return std::uint16_t((length & ~distanceFollows & ~31u) | (bitsOf(length) + bitsOf(distance)));
    }

    // Reads a code one bit at a time: the codes of each length are consecutive numbers, starting
    // where the shorter ones left off (doubled), so a code is found once its number falls among
    // them.
    std::uint16_t longEntry(std::uint32_t bits) const
    {
        unsigned code = 0;
        unsigned first = 0;
        unsigned index = 0;
        for (unsigned length = 1; length < 16; ++length, bits >>= 1) {
            code |= bits & 1u;
            const unsigned count = counts[length];
            if (code - first < count)
                return entryOf(sorted[index + code - first], length);
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return 0;
    }
};

// The codes of a block's literals and lengths, and of its distances; and the code that sends
// their lengths (whose codes are at most 7 bits long).
using BlockCode = Huffman<11>;
using LengthCode = Huffman<7>;

// A block's two codes: literals and lengths, and distances.
struct BlockCodes {
    BlockCode literals;
    BlockCode distances;
};

const BlockCodes& fixedCodes()
{
    static const BlockCodes codes = [] {
        std::array<std::uint8_t, 288> literalLengths {};
        for (unsigned s = 0; s < 288; ++s)
            literalLengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        std::array<std::uint8_t, 32> distanceLengths;
        distanceLengths.fill(5);
        BlockCodes fixed;
        fixed.distances.build(distanceLengths.data(), 32, distanceExtraBits.data(), 30);
        fixed.literals.build(literalLengths.data(), 288, lengthExtraBits.data(), 286, &fixed.distances);
        return fixed;
    }();
    return codes;
}

bool readDynamicCodes(BitReader& in, BlockCodes& codes)
{
    const unsigned literalCount = in.read(5) + 257;
    const unsigned distanceCount = in.read(5) + 1;
    const unsigned lengthCodeCount = in.read(4) + 4;
    if (literalCount > 286 || distanceCount > 30)
        return false;
    constexpr std::uint8_t order[19] = { 16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15 };
    std::array<std::uint8_t, 19> lengthCodeLengths {};
    for (unsigned i = 0; i < lengthCodeCount; ++i)
        lengthCodeLengths[order[i]] = std::uint8_t(in.read(3));
    LengthCode lengthCode;
    if (!lengthCode.build(lengthCodeLengths.data(), 19))
        return false;

    std::array<std::uint8_t, 286 + 30> lengths {};
    const unsigned total = literalCount + distanceCount;
    for (unsigned i = 0; i < total && !in.failed();) {
        in.refill();
        const unsigned symbol = lengthCode.decode(in);
        if (symbol < 16) {
            lengths[i++] = std::uint8_t(symbol);
            continue;
        }
        unsigned repeat = 0;
        std::uint8_t value = 0;
        if (symbol == 16) {
            if (i == 0)
                return false;
            value = lengths[i - 1];
            repeat = 3 + in.read(2);
        } else if (symbol == 17) {
            repeat = 3 + in.read(3);
        } else if (symbol == 18) {
            repeat = 11 + in.read(7);
        } else {
            return false;
        }
        if (i + repeat > total)
            return false;
        while (repeat--)
            lengths[i++] = value;
    }
    if (in.failed() || lengths[256] == 0)
        return false;
    return codes.distances.build(lengths.data() + literalCount, distanceCount, distanceExtraBits.data(), 288)
        && codes.literals.build(lengths.data(), literalCount, lengthExtraBits.data(), 288, &codes.distances);
}

// Reads the codes up to and including the end-of-block code. One refill holds a whole length and
// distance pair with their extra bits (at most 48 bits). The reader is worked on as a copy of its
// own, which the compiler keeps in registers, and handed back at the end.
bool skipCodes(BitReader& reader, const BlockCodes& codes)
{
    BitReader in = reader;
    const auto done = [&](bool ended) {
        reader = in;
        return ended;
    };
    for (;;) {
        in.refill();
        const std::uint16_t literal = codes.literals.entry(in);
        if (literal == 0)
            return done(false);
        in.drop(BlockCode::bitsOf(literal));
        if (BlockCode::symbolOf(literal) == 256)
            return done(!in.failed());
        if (literal & BlockCode::distanceFollows) {
            const std::uint16_t distance = codes.distances.entry(in);
            if (distance == 0)
                return done(false);
            in.drop(BlockCode::bitsOf(distance));
        }
        if (in.failed())
            return done(false);
    }
}

} // namespace

std::optional<DeflateBlocks> DeflateBlocks::find(const std::uint8_t* stream, std::size_t length)
{
    BitReader in(stream, length);
    thread_local BlockCodes dynamic;
    for (;;) {
        DeflateBlocks blocks;
        blocks.lastHeader = in.position();
        const bool final = in.read(1) == 1;
        const unsigned type = in.read(2);
        if (type == 0) {
            in.alignToByte();
            const std::uint32_t size = in.read(16);
            if (in.read(16) != (~size & 0xFFFF))
                return std::nullopt;
            in.skipBytes(size);
        } else if (type == 1) {
            if (!skipCodes(in, fixedCodes()))
                return std::nullopt;
        } else if (type == 2) {
            if (!readDynamicCodes(in, dynamic) || !skipCodes(in, dynamic))
                return std::nullopt;
        } else {
            return std::nullopt;
        }
        if (in.failed())
            return std::nullopt;
        if (final) {
            blocks.end = in.position();
            if ((blocks.end + 7) / 8 != length)
                return std::nullopt;
            return blocks;
        }
    }
}

} // namespace tolvo
