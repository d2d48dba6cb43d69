#include "export/DeflateBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

using namespace tolvo;

namespace deflate_blocks_test {

// DEFLATE bits written by hand: numbers from their lowest bit, Huffman codes from their highest.
struct Bits {
    std::vector<std::uint8_t> bytes;
    std::uint64_t count = 0;

    void put(std::uint32_t value, unsigned bits)
    {
        for (unsigned b = 0; b < bits; ++b, ++count) {
            if (count % 8 == 0)
                bytes.push_back(0);
            bytes.back() |= std::uint8_t(((value >> b) & 1u) << (count % 8));
        }
    }
    void putCode(std::uint32_t code, unsigned length)
    {
        for (unsigned b = length; b-- > 0;)
            put(code >> b, 1);
    }
};

// The canonical Huffman codes of `lengths` (0: no code).
std::vector<std::uint32_t> canonicalCodes(const std::vector<std::uint8_t>& lengths)
{
    std::vector<std::uint32_t> codes(lengths.size());
    std::uint32_t code = 0;
    for (unsigned length = 1; length < 16; ++length) {
        for (std::size_t s = 0; s < lengths.size(); ++s) {
            if (lengths[s] == length)
                codes[s] = code++;
        }
        code <<= 1;
    }
    return codes;
}

// A dynamic block's code lengths, sent with every code-length symbol in 5 bits (symbol s is then
// the code s); the codes the block's data is written with.
struct DynamicCodes {
    std::vector<std::uint8_t> literalLengths = std::vector<std::uint8_t>(257);
    std::vector<std::uint8_t> distanceLengths = std::vector<std::uint8_t>(1);

    void writeHeader(Bits& out) const
    {
        out.put(std::uint32_t(literalLengths.size() - 257), 5);
        out.put(std::uint32_t(distanceLengths.size() - 1), 5);
        out.put(19 - 4, 4);
        for (int i = 0; i < 19; ++i)
            out.put(5, 3);
        for (std::uint8_t length : literalLengths)
            out.putCode(length, 5);
        for (std::uint8_t length : distanceLengths)
            out.putCode(length, 5);
    }
    void literal(Bits& out, unsigned symbol) const { out.putCode(canonicalCodes(literalLengths)[symbol], literalLengths[symbol]); }
    void distance(Bits& out, unsigned symbol) const { out.putCode(canonicalCodes(distanceLengths)[symbol], distanceLengths[symbol]); }
};

// Lengths 1 for the end of the block, then 2, 3, … 13 for the symbols from `first` on: codes far
// longer than a lookup table is deep, and room left for codes that are missing.
DynamicCodes longCodes(unsigned first)
{
    DynamicCodes codes;
    codes.literalLengths.resize(std::max<std::size_t>(257, first + 12));
    codes.literalLengths[256] = 1;
    for (unsigned s = 0; s < 12; ++s)
        codes.literalLengths[first + s] = std::uint8_t(s + 2);
    return codes;
}

// The fixed code of a literal or length symbol.
void fixedLiteral(Bits& out, unsigned symbol)
{
    if (symbol < 144)
        out.putCode(0x30 + symbol, 8);
    else if (symbol < 256)
        out.putCode(0x190 + symbol - 144, 9);
    else if (symbol < 280)
        out.putCode(symbol - 256, 7);
    else
        out.putCode(0xC0 + symbol - 280, 8);
}

// A stored block's type, length and its complement as given, and the three bytes "abc".
void storedBlock(Bits& out, std::uint32_t length, std::uint32_t complement)
{
    out.put(0, 2);
    out.put(0, 5);
    out.put(length, 16);
    out.put(complement, 16);
    out.put(0x636261, 24);
}

TEST(DeflateBlocks, ReadsHandWrittenBlocksAndRefusesEveryMalformedOne)
{
    struct Case {
        const char* name;
        std::function<void(Bits&)> block; // after the final-block flag
        bool valid;
    };
    const Case cases[] = {
        { "fixed: a literal and a match far back",
          [](Bits& out) {
              out.put(1, 2);
              fixedLiteral(out, 'a');
              fixedLiteral(out, 284); // length 227–257: five extra bits
              out.put(3, 5);
              out.putCode(29, 5); // distance 24577–32768: thirteen extra bits
              out.put(100, 13);
              fixedLiteral(out, 256);
          },
          true },
        { "fixed: length symbol 286, which no block may hold",
          [](Bits& out) {
              out.put(1, 2);
              fixedLiteral(out, 286);
              fixedLiteral(out, 256);
          },
          false },
        { "fixed: distance symbol 30, which no block may hold",
          [](Bits& out) {
              out.put(1, 2);
              fixedLiteral(out, 257);
              out.putCode(30, 5);
              fixedLiteral(out, 256);
          },
          false },
        { "block type 3", [](Bits& out) { out.put(3, 2); }, false },
        { "stored: three bytes", [](Bits& out) { storedBlock(out, 3, 0xFFFC); }, true },
        { "stored: a length whose complement is wrong", [](Bits& out) { storedBlock(out, 3, 0xFFFD); }, false },
        { "stored: fewer bytes than its length", [](Bits& out) { storedBlock(out, 4, 0xFFFB); }, false },
        { "dynamic: literals with codes of up to 13 bits",
          [](Bits& out) {
              out.put(2, 2);
              const DynamicCodes codes = longCodes('a');
              codes.writeHeader(out);
              for (unsigned symbol : { 'a' + 11u, 'a' + 0u, 'a' + 10u, 'a' + 11u, 'a' + 9u, 256u })
                  codes.literal(out, symbol);
          },
          true },
        { "dynamic: bits that begin no code, past the lookup table",
          [](Bits& out) {
              out.put(2, 2);
              const DynamicCodes codes = longCodes('a');
              codes.writeHeader(out);
              codes.literal(out, 'a');
              out.putCode(0x7FFF, 15);
              codes.literal(out, 256);
          },
          false },
        { "dynamic: distances with codes of up to 13 bits, after short and long lengths",
          [](Bits& out) {
              out.put(2, 2);
              DynamicCodes codes = longCodes(257);
              codes.literalLengths[0] = 14; // fills the code
              codes.distanceLengths.assign(30, 0);
              codes.distanceLengths[0] = 1;
              for (unsigned s = 1; s < 13; ++s)
                  codes.distanceLengths[s + 16] = std::uint8_t(s + 1);
              codes.writeHeader(out);
              codes.literal(out, 0);
              for (unsigned length : { 257u, 268u }) {
                  for (unsigned distance : { 0u, 17u, 27u, 28u }) {
                      codes.literal(out, length);
                      if (length == 268)
                          out.put(1, 1);
                      codes.distance(out, distance);
                      out.put(0x55, distance < 4 ? 0 : (distance >> 1) - 1);
                  }
              }
              codes.literal(out, 256);
          },
          true },
        { "dynamic: a distance whose code is missing",
          [](Bits& out) {
              out.put(2, 2);
              DynamicCodes codes = longCodes(257);
              codes.distanceLengths.assign(2, 0);
              codes.distanceLengths[0] = 2;
              codes.writeHeader(out);
              codes.literal(out, 257);
              out.putCode(3, 2);
              codes.literal(out, 256);
          },
          false },
        { "dynamic: a length where no distance has a code",
          [](Bits& out) {
              out.put(2, 2);
              const DynamicCodes codes = longCodes(257);
              codes.writeHeader(out);
              codes.literal(out, 257);
              codes.literal(out, 256);
          },
          false },
        { "dynamic: no code for the end of the block",
          [](Bits& out) {
              out.put(2, 2);
              DynamicCodes codes;
              codes.literalLengths['a'] = 1;
              codes.writeHeader(out);
              out.put(0, 8);
          },
          false },
        { "dynamic: more literal codes than the lengths allow",
          [](Bits& out) {
              out.put(2, 2);
              DynamicCodes codes;
              codes.literalLengths[256] = 1;
              codes.literalLengths['a'] = 1;
              codes.literalLengths['b'] = 1;
              codes.writeHeader(out);
              out.put(0, 8);
          },
          false },
        { "dynamic: the first length repeats the one before it",
          [](Bits& out) {
              out.put(2, 2);
              out.put(0, 5);
              out.put(0, 5);
              out.put(19 - 4, 4);
              for (int i = 0; i < 19; ++i)
                  out.put(5, 3);
              out.putCode(16, 5);
              out.put(0, 2);
              out.put(0, 16);
          },
          false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bits out;
        out.put(1, 1);
        c.block(out);
        const auto found = DeflateBlocks::find(out.bytes.data(), out.bytes.size());
        ASSERT_EQ(found.has_value(), c.valid);
        if (found) {
            EXPECT_EQ(found->lastHeader, 0u);
            EXPECT_EQ(found->end, out.count);
        }
    }
}

} // namespace deflate_blocks_test
