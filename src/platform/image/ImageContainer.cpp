/*
 * Checks that the lengths and offsets an image file declares stay inside its bytes, without
 * decoding pixels. The entry point picks a walker by the file's signature, and the walker steps
 * through chunks, segments, boxes or directories until it meets a size that overruns, which gives
 * false, or an end it accepts. Formats it doesn't recognise and structures left to the decoder
 * give true, so true means no overrun was found, not that the image is valid. Walkers dereference
 * some reads without a test, relying on the signature or an earlier bounds check.
 */
#include "platform/image/ImageContainer.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>
#include <vector>

namespace tolvo {

namespace {

using Bytes = std::span<const std::uint8_t>;

bool startsWith(Bytes bytes, std::size_t at, const char* text)
{
    const std::size_t length = std::strlen(text);
    // Text that would run over the file's end counts as no match; the position is tested first so
    // that the subtraction can't wrap.
    return at <= bytes.size() && bytes.size() - at >= length && std::memcmp(bytes.data() + at, text, length) == 0;
}

// An unsigned number of `length` bytes at `at`, in the file's byte order; none past the end.
std::optional<std::uint64_t> number(Bytes bytes, std::uint64_t at, unsigned length, bool bigEndian)
{
    if (at > bytes.size() || bytes.size() - at < length)
        return std::nullopt;
    std::uint64_t value = 0;
    for (unsigned i = 0; i < length; ++i) {
        // The most significant byte is taken first either way: bytes 01 02 give 258 big-endian and
        // 513 little-endian.
        const std::uint8_t byte = bytes[std::size_t(at) + (bigEndian ? i : length - 1 - i)];
        value = value << 8 | byte;
    }
    return value;
}

// Whether `length` bytes from `at` lie within the file.
bool within(Bytes bytes, std::uint64_t at, std::uint64_t length)
{
    // Comparing against what remains avoids computing at + length, which could wrap for a 64-bit
    // length taken from the file.
    return at <= bytes.size() && length <= bytes.size() - at;
}

bool pngHolds(Bytes bytes)
{
    std::size_t at = 8;
    while (at < bytes.size()) {
        const auto length = number(bytes, at, 4, true);
        // A chunk is its length, type, data and CRC; lengths are 31-bit numbers.
        if (!length || *length > 0x7FFFFFFF || !within(bytes, at, 12 + *length))
            return false;
        if (startsWith(bytes, at + 4, "IEND"))
            return true;
        // The 12 bytes are the length, type and CRC fields around the data, so a chunk with 13
        // bytes of data moves the cursor by 25.
        at += 12 + std::size_t(*length);
    }
    return true;
}

bool jpegHolds(Bytes bytes)
{
    std::size_t at = 2;
    while (at < bytes.size()) {
        // Anything but a marker here is for the decoder to judge.
        if (bytes[at] != 0xFF)
            return true;
        while (at < bytes.size() && bytes[at] == 0xFF)
            ++at;
        if (at == bytes.size())
            return true;
        const std::uint8_t marker = bytes[at++];
        if (marker == 0xD9)
            return true;
        // Markers that stand alone, without a length.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        // The length counts its own two bytes but not the marker, so a value below 2 is
        // impossible, and the cursor still points at the length field here.
        const auto length = number(bytes, at, 2, true);
        if (!length || *length < 2 || !within(bytes, at, *length))
            return false;
        // The entropy-coded data of the first scan follows its header.
        if (marker == 0xDA)
            return true;
        at += std::size_t(*length);
    }
    return true;
}

// GIF data sub-blocks: each a length byte and that many bytes, up to an empty one.
bool gifSubBlocksHold(Bytes bytes, std::size_t& at)
{
    // The cursor belongs to the caller and ends just past the empty block, or at the file's end if
    // that comes first, which also counts as holding.
    while (at < bytes.size()) {
        const std::size_t length = bytes[at++];
        if (length == 0)
            return true;
        if (!within(bytes, at, length))
            return false;
        at += length;
    }
    return true;
}

bool gifHolds(Bytes bytes)
{
    constexpr std::size_t screenDescriptorEnd = 13;
    if (bytes.size() < screenDescriptorEnd)
        return false;
    std::size_t at = screenDescriptorEnd;
    auto colourTable = [&](std::uint8_t flags) {
        // The low three bits n mean 2 << n entries of three bytes: n = 1 gives 4 entries, 12
        // bytes. Without the top bit there is no table and the cursor stays.
        if (flags & 0x80)
            at += 3 * (std::size_t(2) << (flags & 7));
        return at <= bytes.size();
    };
    if (!colourTable(bytes[10]))
        return false;
    while (at < bytes.size()) {
        const std::uint8_t introducer = bytes[at++];
        if (introducer == 0x3B)
            return true;
        if (introducer == 0x21) {
            if (at == bytes.size())
                return true;
            ++at; // the extension's label
        } else if (introducer == 0x2C) {
            // Position, size and flags of the image, its colour table, then its code size.
            if (!within(bytes, at, 9))
                return false;
            const std::uint8_t flags = bytes[at + 8];
            at += 9;
            if (!colourTable(flags) || !within(bytes, at, 1))
                return false;
            ++at;
        } else {
            return true;
        }
        if (!gifSubBlocksHold(bytes, at))
            return false;
    }
    return true;
}

bool webpHolds(Bytes bytes)
{
    // The WEBP tag matched at byte 8 guarantees that these four bytes exist. The size counts what
    // follows it, that tag included, hence the minimum of 4 and the end at 8 + size.
    const std::uint64_t riffSize = *number(bytes, 4, 4, false);
    if (riffSize < 4 || !within(bytes, 8, riffSize))
        return false;
    const std::uint64_t end = 8 + riffSize;
    std::uint64_t at = 12;
    while (at < end) {
        if (end - at < 8)
            return false;
        const std::uint64_t size = *number(bytes, at + 4, 4, false);
        if (size > end - at - 8)
            return false;
        // Chunks are padded to an even size; the last one's padding may be missing.
        at += 8 + size + (size & 1);
    }
    return true;
}

bool heifHolds(Bytes bytes)
{
    std::uint64_t at = 0;
    while (at < bytes.size()) {
        const auto size32 = number(bytes, at, 4, true);
        if (!size32 || !within(bytes, at, 8))
            return false;
        std::uint64_t size = *size32;
        std::uint64_t header = 8;
        if (size == 0) // the last box, to the end of the file
            return true;
        // A size of 1 means the real one follows the type as 64 bits, which makes the header 16
        // bytes long.
        if (size == 1) {
            const auto size64 = number(bytes, at + 8, 8, true);
            if (!size64)
                return false;
            size = *size64;
            header = 16;
        }
        // A box can't be shorter than its own header, and a 64-bit size of 0 would otherwise keep
        // the loop in place.
        if (size < header || !within(bytes, at, size))
            return false;
        at += size;
    }
    return true;
}

// TIFF: every directory in the chain, every value stored outside its entry, and every strip or
// tile the directories point at.
bool tiffHolds(Bytes bytes)
{
    // The caller has matched II or MM and seen at least 8 bytes, so the first reads have a value.
    // Version 43 is BigTIFF, which widens offsets and counts to 8 bytes.
    const bool bigEndian = bytes[0] == 'M';
    const bool big = *number(bytes, 2, 2, bigEndian) == 43;
    const unsigned offsetSize = big ? 8 : 4;
    const unsigned countSize = big ? 8 : 2;
    const unsigned entrySize = big ? 20 : 12;
    auto directoryOffset = big ? number(bytes, 8, 8, bigEndian) : number(bytes, 4, 4, bigEndian);
    if (!directoryOffset)
        return false;

    auto typeSize = [](std::uint64_t type) -> unsigned {
        switch (type) {
        case 1: case 2: case 6: case 7: return 1;
        case 3: case 8: return 2;
        case 4: case 9: case 11: case 13: return 4;
        case 5: case 10: case 12: case 16: case 17: case 18: return 8;
        default: return 0; // unknown types are skipped by readers
        }
    };

    std::set<std::uint64_t> seen;
    constexpr std::size_t mostDirectories = 256;
    // Directories past the 256th are accepted unread, which bounds the work on a long chain.
    while (*directoryOffset != 0 && seen.size() < mostDirectories) {
        if (!seen.insert(*directoryOffset).second)
            return false; // a chain that loops
        const std::uint64_t first = *directoryOffset;
        const auto count = number(bytes, first, countSize, bigEndian);
        // Bounding the count by division first keeps the product from wrapping. The extra
        // offsetSize covers the link to the next directory, so the reads of the entries and of
        // that link below have a value.
        if (!count || *count > bytes.size() / entrySize || !within(bytes, first + countSize, *count * entrySize + offsetSize))
            return false;

        // The values of the strip and tile tables, as (offset tag, count tag) pairs.
        std::vector<std::uint64_t> tables[4];
        constexpr std::uint16_t tableTags[4] = { 273, 279, 324, 325 };
        for (std::uint64_t i = 0; i < *count; ++i) {
            const std::uint64_t entry = first + countSize + i * entrySize;
            const std::uint64_t tag = *number(bytes, entry, 2, bigEndian);
            const unsigned size = typeSize(*number(bytes, entry + 2, 2, bigEndian));
            const std::uint64_t values = *number(bytes, entry + 4, offsetSize, bigEndian);
            if (size == 0)
                continue;
            // With the count no larger than the file and a value size of at most 8, the product
            // below can't wrap.
            if (values > bytes.size())
                return false;
            const std::uint64_t length = values * size;
            std::uint64_t at = entry + 4 + offsetSize;
            // Values that fit the offset field are stored in it: in a classic file two 2-byte
            // values stay inline, while three take 6 bytes and turn the field into an offset.
            if (length > offsetSize) {
                at = *number(bytes, at, offsetSize, bigEndian);
                if (!within(bytes, at, length))
                    return false;
            }
            const auto table = std::find(std::begin(tableTags), std::end(tableTags), tag);
            if (table != std::end(tableTags) && (size == 2 || size == 4 || size == 8)) {
                std::vector<std::uint64_t>& list = tables[table - std::begin(tableTags)];
                for (std::uint64_t v = 0; v < values; ++v)
                    list.push_back(*number(bytes, at + v * size, size, bigEndian));
            }
        }
        for (int pair : { 0, 2 }) {
            const std::vector<std::uint64_t>& offsets = tables[pair];
            const std::vector<std::uint64_t>& lengths = tables[pair + 1];
            for (std::size_t i = 0; i < std::min(offsets.size(), lengths.size()); ++i) {
                if (!within(bytes, offsets[i], lengths[i]))
                    return false;
            }
        }
        directoryOffset = number(bytes, first + countSize + *count * entrySize, offsetSize, bigEndian);
    }
    return true;
}

bool bmpHolds(Bytes bytes)
{
    constexpr std::uint64_t fileHeader = 14;
    const auto pixelsAt = number(bytes, 10, 4, false);
    const auto infoSize = number(bytes, 14, 4, false);
    // Past this test a 12-byte header reaches byte 26 and a 40-byte one byte 54, which covers the
    // dereferenced reads below.
    if (!pixelsAt || !infoSize || *infoSize < 12 || !within(bytes, fileHeader, *infoSize) || *pixelsAt > bytes.size())
        return false;
    const bool core = *infoSize == 12;
    // The rarer short headers of other sizes are left to the reader.
    if (!core && *infoSize < 40)
        return true;
    // Core headers hold unsigned 16-bit sizes, the others signed 32-bit ones, where a negative
    // height marks rows stored top down.
    const std::int64_t width = core ? std::int64_t(*number(bytes, 18, 2, false)) : std::int32_t(*number(bytes, 18, 4, false));
    const std::int64_t height = core ? std::int64_t(*number(bytes, 20, 2, false)) : std::int32_t(*number(bytes, 22, 4, false));
    const std::uint64_t bitCount = *number(bytes, core ? 24 : 28, 2, false);
    const std::uint64_t compression = core ? 0 : *number(bytes, 30, 4, false);
    const std::uint64_t coloursUsed = core ? 0 : *number(bytes, 46, 4, false);

    if (bitCount >= 1 && bitCount <= 8) {
        // Zero colours used stands for the full palette: 4 bits give 16 entries, 64 bytes at four
        // bytes each.
        const std::uint64_t entries = coloursUsed ? coloursUsed : std::uint64_t(1) << bitCount;
        if (entries > bytes.size() || !within(bytes, fileHeader + *infoSize, entries * (core ? 3 : 4)))
            return false;
    }
    // Uncompressed rows (plain or with bit fields), each padded to four bytes; the last row's
    // padding may be missing.
    if ((compression == 0 || compression == 3) && width > 0 && bitCount >= 1 && bitCount <= 32) {
        // Three pixels of 24 bits are 72 bits, so a full row takes 12 bytes and the last one needs
        // only 9; two rows need 21.
        const std::uint64_t rowBytes = (std::uint64_t(width) * bitCount + 31) / 32 * 4;
        const std::uint64_t lastRow = (std::uint64_t(width) * bitCount + 7) / 8;
        const std::uint64_t rows = std::uint64_t(height < 0 ? -height : height);
        // A row takes at least 4 bytes here, so the division is defined, and it bounds the row
        // count before the multiplication that could otherwise wrap.
        if (rows > 0 && (rowBytes > bytes.size() || rows - 1 > bytes.size() / rowBytes || !within(bytes, *pixelsAt, rowBytes * (rows - 1) + lastRow)))
            return false;
    }
    return true;
}

} // namespace

bool imageContainerHoldsItsSizes(Bytes bytes)
{
    static constexpr std::uint8_t pngSignature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    if (bytes.size() >= 8 && std::equal(std::begin(pngSignature), std::end(pngSignature), bytes.begin()))
        return pngHolds(bytes);
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return jpegHolds(bytes);
    if (startsWith(bytes, 0, "GIF87a") || startsWith(bytes, 0, "GIF89a"))
        return gifHolds(bytes);
    if (startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WEBP"))
        return webpHolds(bytes);
    if (startsWith(bytes, 4, "ftyp"))
        return heifHolds(bytes);
    if (bytes.size() >= 8 && (startsWith(bytes, 0, "II") || startsWith(bytes, 0, "MM"))) {
        // Two letters are weak evidence, so the version number has to confirm TIFF; files with
        // other values fall through and are accepted.
        const std::uint64_t version = *number(bytes, 2, 2, bytes[0] == 'M');
        if (version == 42 || version == 43)
            return tiffHolds(bytes);
    }
    if (bytes.size() >= 26 && startsWith(bytes, 0, "BM"))
        return bmpHolds(bytes);
    return true;
}

} // namespace tolvo
