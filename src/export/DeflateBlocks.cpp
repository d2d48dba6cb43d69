#include "export/DeflateBlocks.h"

#include <array>
#include <cstring>
#include <vector>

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

// A canonical Huffman code as a table indexed by the next `bits` bits of the stream; an entry
// holds the symbol above five bits that count the code and the extra bits after it, 0 where no
// code fits. Skipping a symbol with its extra bits is then one lookup and one drop.
struct Huffman {
    std::vector<std::uint16_t> table;
    unsigned bits = 0;

    static unsigned symbolOf(std::uint16_t entry) { return entry >> 5; }
    static unsigned bitsOf(std::uint16_t entry) { return entry & 31; }

    bool build(const std::uint8_t* lengths, unsigned symbols, const std::uint8_t* extraBits = nullptr)
    {
        std::array<unsigned, 16> counts {};
        for (unsigned s = 0; s < symbols; ++s)
            ++counts[lengths[s]];
        counts[0] = 0;
        bits = 0;
        int left = 1;
        for (unsigned length = 1; length < 16; ++length) {
            left = left * 2 - int(counts[length]);
            if (left < 0)
                return false; // more codes than the lengths allow
            if (counts[length])
                bits = length;
        }
        table.assign(std::size_t(1) << bits, 0);
        std::array<unsigned, 16> next {};
        for (unsigned length = 1, code = 0; length < 16; ++length) {
            code = (code + counts[length - 1]) << 1;
            next[length] = code;
        }
        for (unsigned s = 0; s < symbols; ++s) {
            const unsigned length = lengths[s];
            if (!length)
                continue;
            // Codes are sent from their top bit down, so the table is indexed by them reversed.
            const unsigned code = next[length]++;
            unsigned reversed = 0;
            for (unsigned b = 0; b < length; ++b)
                reversed |= ((code >> b) & 1u) << (length - 1 - b);
            const unsigned skipped = length + (extraBits ? extraBits[s] : 0);
            for (std::size_t i = reversed; i < table.size(); i += std::size_t(1) << length)
                table[i] = std::uint16_t(s << 5 | skipped);
        }
        return true;
    }

    // The entry of the next code, 0 when the bits fit none. The reader holds enough bits
    // (refilled by the caller).
    std::uint16_t entry(const BitReader& in) const { return bits == 0 ? 0 : table[in.peek(bits)]; }

    // The next symbol, or a number no alphabet holds when the bits fit no code.
    unsigned decode(BitReader& in) const
    {
        const std::uint16_t found = entry(in);
        if (found == 0)
            return 0xFFFF;
        in.drop(bitsOf(found));
        return symbolOf(found);
    }
};

const Huffman& fixedLiterals()
{
    static const Huffman code = [] {
        std::array<std::uint8_t, 288> lengths {};
        for (unsigned s = 0; s < 288; ++s)
            lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        Huffman huffman;
        huffman.build(lengths.data(), 288, lengthExtraBits.data());
        return huffman;
    }();
    return code;
}

const Huffman& fixedDistances()
{
    static const Huffman code = [] {
        std::array<std::uint8_t, 32> lengths;
        lengths.fill(5);
        Huffman huffman;
        huffman.build(lengths.data(), 32, distanceExtraBits.data());
        return huffman;
    }();
    return code;
}

bool readDynamicCodes(BitReader& in, Huffman& literals, Huffman& distances)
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
    Huffman lengthCode;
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
    return literals.build(lengths.data(), literalCount, lengthExtraBits.data())
        && distances.build(lengths.data() + literalCount, distanceCount, distanceExtraBits.data());
}

// Reads the codes up to and including the end-of-block code. One refill holds a whole length and
// distance pair with their extra bits (at most 48 bits).
bool skipCodes(BitReader& in, const Huffman& literals, const Huffman& distances)
{
    for (;;) {
        in.refill();
        const std::uint16_t literal = literals.entry(in);
        const unsigned symbol = Huffman::symbolOf(literal);
        if (literal == 0 || symbol > 285)
            return false;
        in.drop(Huffman::bitsOf(literal));
        if (in.failed())
            return false;
        if (symbol < 256)
            continue;
        if (symbol == 256)
            return true;
        const std::uint16_t distance = distances.entry(in);
        if (distance == 0 || Huffman::symbolOf(distance) > 29)
            return false;
        in.drop(Huffman::bitsOf(distance));
        if (in.failed())
            return false;
    }
}

} // namespace

std::optional<DeflateBlocks> DeflateBlocks::find(const std::uint8_t* stream, std::size_t length)
{
    BitReader in(stream, length);
    thread_local Huffman literals;
    thread_local Huffman distances;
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
            for (std::uint32_t i = 0; i < size && !in.failed(); ++i)
                in.read(8);
        } else if (type == 1) {
            if (!skipCodes(in, fixedLiterals(), fixedDistances()))
                return std::nullopt;
        } else if (type == 2) {
            if (!readDynamicCodes(in, literals, distances) || !skipCodes(in, literals, distances))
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
