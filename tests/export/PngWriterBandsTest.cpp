#include "export/DeflateBlocks.h"
#include "export/PngWriter.h"
#include "export/ZlibBand.h"
#include "platform/async/ParallelFor.h"
#include "platform/async/ThreadPool.h"
#include "support/PngPixelCheck.h"

#include <QImage>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace tolvo;

namespace {

// A frame with every kind of content a deflate block is chosen for: a smooth gradient, a flat
// stripe, and noise that does not compress (stored blocks).
std::vector<std::uint8_t> mixedPixels(int width, int height)
{
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4);
    std::mt19937 random(15);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
            if (y % 97 < 30) {
                p[0] = std::uint8_t(x / 5 + y);
                p[1] = std::uint8_t(y / 3);
                p[2] = std::uint8_t(200 - x / 7);
            } else if (y % 97 < 60) {
                p[0] = 0x20;
                p[1] = 0x80;
                p[2] = 0xE0;
            } else {
                const std::uint32_t noise = random();
                std::memcpy(p, &noise, 3);
            }
            p[3] = std::uint8_t(random());
        }
    }
    return pixels;
}

// Inflates a whole zlib stream with zlib itself, which checks the Adler-32 at its end; fails
// the test unless the stream ends exactly at the end of the data.
std::vector<std::uint8_t> inflateZlib(const std::vector<std::uint8_t>& stream, std::size_t expected)
{
    std::vector<std::uint8_t> out(expected + 1);
    z_stream z {};
    EXPECT_EQ(inflateInit(&z), Z_OK);
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = uInt(stream.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END) << (z.msg ? z.msg : "");
    EXPECT_EQ(z.avail_in, 0u) << "nothing may follow the stream";
    out.resize(z.total_out);
    inflateEnd(&z);
    return out;
}

// Where the last block of a complete raw DEFLATE stream starts and ends, in bits from its start,
// as zlib's inflate finds them: it stops after every block when asked to.
DeflateBlocks blocksByZlib(const std::uint8_t* stream, std::size_t length)
{
    z_stream z {};
    EXPECT_EQ(inflateInit2(&z, -MAX_WBITS), Z_OK);
    std::vector<std::uint8_t> out(1 << 16);
    z.next_in = const_cast<Bytef*>(stream);
    z.avail_in = uInt(length);
    DeflateBlocks blocks;
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = out.data();
        z.avail_out = uInt(out.size());
        status = inflate(&z, Z_BLOCK);
        if (z.data_type & 128) { // between two blocks; 64: the one just ended was the last
            const std::uint64_t at = std::uint64_t(z.total_in) * 8 - std::uint64_t(z.data_type & 7);
            (z.data_type & 64 ? blocks.end : blocks.lastHeader) = at;
        }
    }
    EXPECT_EQ(status, Z_STREAM_END);
    inflateEnd(&z);
    return blocks;
}

// Raw DEFLATE by zlib itself, in its other kinds of blocks, flushed (an empty stored block)
// every `flushEvery` bytes.
std::vector<std::uint8_t> deflateByZlib(const std::vector<std::uint8_t>& input, int level, int strategy, std::size_t flushEvery)
{
    z_stream z {};
    EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, strategy), Z_OK);
    std::vector<std::uint8_t> out(deflateBound(&z, uLong(input.size())) + 64 * (input.size() / flushEvery + 1));
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    for (std::size_t at = 0; at < input.size() || at == 0; at += flushEvery) {
        const std::size_t piece = std::min(flushEvery, input.size() - at);
        z.next_in = const_cast<Bytef*>(input.data() + at);
        z.avail_in = uInt(piece);
        const bool last = at + piece >= input.size();
        EXPECT_EQ(deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH), last ? Z_STREAM_END : Z_OK);
        if (last)
            break;
    }
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

} // namespace

TEST(PngWriterBands, AnImageCutIntoBandsDecodesExactlyFromOneValidZlibStream)
{
    // Odd sizes, a width that is a multiple of nothing useful, and band counts that leave a short
    // last band, split the image evenly, or make every row a band of its own.
    constexpr int width = 1231;
    constexpr int height = 301;
    const std::vector<std::uint8_t> pixels = mixedPixels(width, height);

    for (std::size_t bands : { std::size_t(1), std::size_t(2), std::size_t(7), std::size_t(43), std::size_t(height), std::size_t(1000) }) {
        SCOPED_TRACE(bands);
        const std::vector<std::uint8_t> png = PngWriter::encodeBGRX(pixels.data(), width, height, bands);
        ASSERT_FALSE(png.empty());
        tolvo::test::StrictPng strict;
        ASSERT_NO_FATAL_FAILURE(tolvo::test::decodePngStrictly(png, strict));
        EXPECT_EQ(strict.chunkTypes, (std::vector<std::string> { "IHDR", "IDAT", "IEND" }));
        ASSERT_NO_FATAL_FAILURE(tolvo::test::expectPngDecodesToPixels(png, pixels, width, height));
    }

    // A large image picks its bands by itself and still decodes to the same pixels.
    tolvo::test::expectPngDecodesToPixels(PngWriter::encodeBGRX(pixels.data(), width, height), pixels, width, height);
}

TEST(PngWriterBands, BandsEndingAtEveryBitOfAByteJoinIntoOneStream)
{
    // Inputs of many sizes and kinds, deflated into stored, fixed and dynamic blocks, until the
    // first band has ended at each of the eight bits of a byte; each is followed by a short band
    // that must still be read.
    std::mt19937 random(7);
    std::set<unsigned> endBits;
    const std::vector<std::uint8_t> second { 'b', 'a', 'n', 'd' };
    for (std::size_t n = 0; n < 300 && endBits.size() < 8; ++n) {
        const std::size_t size = n * 29;
        std::vector<std::uint8_t> first(size);
        for (std::uint8_t& byte : first)
            byte = std::uint8_t(n % 3 == 0 ? random() : n % 3 == 1 ? random() % 5 : 'a' + random() % 26);
        std::vector<std::uint8_t> stream(ZlibBand::headerLength + ZlibBand::bound(first.size(), 5) + ZlibBand::bound(second.size(), 5) + ZlibBand::trailerLength);
        ZlibBand::writeHeader(stream.data());
        std::size_t at = ZlibBand::headerLength;
        std::vector<std::uint8_t> alone(ZlibBand::bound(first.size(), 5));
        const auto whole = ZlibBand::deflate(first, alone.data(), true, 5);
        ASSERT_TRUE(whole);
        const auto found = DeflateBlocks::find(alone.data(), whole->length);
        ASSERT_TRUE(found);
        const DeflateBlocks reference = blocksByZlib(alone.data(), whole->length);
        EXPECT_EQ(found->lastHeader, reference.lastHeader);
        EXPECT_EQ(found->end, reference.end);
        endBits.insert(unsigned(found->end % 8));
        const auto a = ZlibBand::deflate(first, stream.data() + at, false, 5);
        ASSERT_TRUE(a);
        at += a->length;
        const auto b = ZlibBand::deflate(second, stream.data() + at, true, 5);
        ASSERT_TRUE(b);
        at += b->length;
        const ZlibBand bands[] = { *a, *b };
        ZlibBand::writeTrailer(bands, stream.data() + at);
        stream.resize(at + ZlibBand::trailerLength);

        std::vector<std::uint8_t> joined = first;
        joined.insert(joined.end(), second.begin(), second.end());
        EXPECT_TRUE(inflateZlib(stream, joined.size()) == joined) << size << " bytes first";
    }
    EXPECT_EQ(endBits.size(), 8u);
}

TEST(PngWriterBands, FindsTheLastBlockOfStreamsOfEveryKindOfBlockAsZlibDoes)
{
    std::mt19937 random(3);
    std::vector<std::uint8_t> input(200000);
    for (std::size_t i = 0; i < input.size(); ++i)
        input[i] = std::uint8_t(i % 50000 < 20000 ? 'a' + random() % 20 : i % 50000 < 30000 ? random() : i / 700);
    struct Kind {
        int level;
        int strategy;
        std::size_t flushEvery;
    };
    for (const Kind kind : { Kind { 0, Z_DEFAULT_STRATEGY, 70000 }, Kind { 1, Z_DEFAULT_STRATEGY, 33333 }, Kind { 6, Z_FIXED, 50000 },
                             Kind { 9, Z_HUFFMAN_ONLY, 1000000 }, Kind { 6, Z_RLE, 9999 }, Kind { 6, Z_DEFAULT_STRATEGY, 1 << 20 } }) {
        SCOPED_TRACE(testing::Message() << "level " << kind.level << ", strategy " << kind.strategy);
        const std::vector<std::uint8_t> stream = deflateByZlib(input, kind.level, kind.strategy, kind.flushEvery);
        const auto found = DeflateBlocks::find(stream.data(), stream.size());
        ASSERT_TRUE(found);
        const DeflateBlocks reference = blocksByZlib(stream.data(), stream.size());
        EXPECT_EQ(found->lastHeader, reference.lastHeader);
        EXPECT_EQ(found->end, reference.end);

        // Cut short, or with a byte after it, it is no complete stream.
        EXPECT_FALSE(DeflateBlocks::find(stream.data(), stream.size() - 1));
        std::vector<std::uint8_t> longer = stream;
        longer.push_back(0);
        EXPECT_FALSE(DeflateBlocks::find(longer.data(), longer.size()));
    }
}

TEST(PngWriterBands, OpeningTheEndOfWhatIsNoCompleteStreamFails)
{
    std::vector<std::uint8_t> input(5000);
    for (std::size_t i = 0; i < input.size(); ++i)
        input[i] = std::uint8_t(i * i);
    std::vector<std::uint8_t> stream(ZlibBand::bound(input.size(), 5));
    const auto band = ZlibBand::deflate(input, stream.data(), true, 5);
    ASSERT_TRUE(band);

    std::size_t truncated = band->length - 1;
    EXPECT_FALSE(ZlibBand::openEnd(stream.data(), truncated));
    stream[band->length] = 0;
    std::size_t longer = band->length + 1;
    EXPECT_FALSE(ZlibBand::openEnd(stream.data(), longer)) << "bytes after the final block";
    std::vector<std::uint8_t> garbage(64, 0xFF);
    std::size_t length = garbage.size() - ZlibBand::openEndGrowth;
    EXPECT_FALSE(ZlibBand::openEnd(garbage.data(), length));
}

TEST(PngWriterBands, EachBandTakesTheFilterThatPacksItsContentSmaller)
{
    // Top band: a flat colour under the renderer's fine dither, which repeats as it is. Bottom
    // band: content that changes from column to column but hardly from row to row, as a scaled
    // photograph does, which packs far smaller as differences from the row above.
    constexpr int width = 600;
    constexpr int height = 200;
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4);
    std::mt19937 random(7);
    std::vector<std::uint8_t> columns(std::size_t(width) * 3);
    for (std::uint8_t& value : columns)
        value = std::uint8_t(random());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.data() + (std::size_t(y) * width + std::size_t(x)) * 4;
            for (int c = 0; c < 3; ++c) {
                if (y < height / 2) {
                    const double noise = std::fmod(52.9829189 * std::fmod(0.06711056 * x + 0.00583715 * y, 1.0), 1.0);
                    p[c] = std::uint8_t(120 + c * 20 + (noise < 0.5 ? 0 : 1));
                } else {
                    p[c] = std::uint8_t(columns[std::size_t(x) * 3 + std::size_t(c)] + (y * 7 + x) / 40);
                }
            }
            p[3] = 255;
        }
    }

    const std::vector<std::uint8_t> png = PngWriter::encodeBGRX(pixels.data(), width, height, 2);
    tolvo::test::StrictPng strict;
    ASSERT_NO_FATAL_FAILURE(tolvo::test::decodePngStrictly(png, strict));
    for (int y = 0; y < height; ++y)
        ASSERT_EQ(strict.filters[std::size_t(y)], y < height / 2 ? 0 : 2) << "filter of row " << y;
    tolvo::test::expectPngDecodesToPixels(png, pixels, width, height);
}

TEST(PngWriterBands, RowsHandedInAsTheyComeEncodeToTheBytesOfTheWholePicture)
{
    constexpr int width = 301;
    constexpr int height = 97;
    constexpr std::size_t bands = 7; // 14 rows each, the last 13
    const std::vector<std::uint8_t> pixels = mixedPixels(width, height);
    const std::vector<std::uint8_t> whole = PngWriter::encodeBGRX(pixels.data(), width, height, bands);
    ASSERT_FALSE(whole.empty());

    // Parts of rows in the order they are handed in: top to bottom in strips that cut bands; the
    // bottom first; single rows; a band whose rows are all in but not the row above it; nothing
    // before the end; everything at once.
    const std::vector<std::vector<std::pair<int, int>>> orders = {
        { { 0, 13 }, { 13, 40 }, { 40, 41 }, { 41, 97 } },
        { { 84, 97 }, { 56, 84 }, { 0, 56 } },
        { { 14, 28 }, { 29, 42 }, { 28, 29 }, { 3, 4 } },
        { { 15, 28 } },
        {},
        { { 0, 97 } },
    };
    for (std::size_t order = 0; order < orders.size(); ++order) {
        SCOPED_TRACE(testing::Message() << "order " << order);
        PngWriter writer(width, height, bands);
        for (const auto& [first, end] : orders[order]) {
            // The rows handed in are copied: what the caller's buffer holds afterwards does not count.
            std::vector<std::uint8_t> rows(pixels.begin() + std::ptrdiff_t(first) * width * 4, pixels.begin() + std::ptrdiff_t(end) * width * 4);
            writer.rowsFinal(rows.data(), first, end);
            std::fill(rows.begin(), rows.end(), std::uint8_t(0x5A));
        }
        EXPECT_EQ(writer.finish(pixels.data()), whole);
    }

    // A writer dropped with bands still being deflated leaves them to finish on their own.
    for (int round = 0; round < 20; ++round) {
        PngWriter dropped(width, height, bands);
        dropped.rowsFinal(pixels.data(), 0, height);
    }
}

TEST(PngWriterBands, FinishingDoesNotWaitForAPoolBusyWithOtherWork)
{
    constexpr int width = 301;
    constexpr int height = 97;
    const std::vector<std::uint8_t> pixels = mixedPixels(width, height);
    const std::vector<std::uint8_t> whole = PngWriter::encodeBGRX(pixels.data(), width, height, 7);

    // Every worker of the pool held by other work (an export's encodings) until this test lets go,
    // or at the latest after half a minute, so a writer that waits for them still ends.
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    std::size_t holding = 0;
    for (std::size_t i = 0; i < parallelWidth(); ++i) {
        ThreadPool::shared().run([&] {
            std::unique_lock lock(mutex);
            ++holding;
            changed.notify_all();
            changed.wait_for(lock, std::chrono::seconds(30), [&] { return released; });
            --holding;
            changed.notify_all();
        });
    }
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return holding == parallelWidth(); });
    }

    PngWriter writer(width, height, 7);
    writer.rowsFinal(pixels.data(), 0, 60);
    const std::vector<std::uint8_t> png = writer.finish(pixels.data());
    bool stillHeld = false;
    {
        std::unique_lock lock(mutex);
        stillHeld = !released && holding == parallelWidth();
        released = true;
        changed.notify_all();
        changed.wait(lock, [&] { return holding == 0; });
    }
    EXPECT_TRUE(stillHeld) << "the writer waited for the pool's other work to end";
    EXPECT_EQ(png, whole);
}
