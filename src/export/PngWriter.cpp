#include "export/PngWriter.h"

#include "export/PngRowFilter.h"
#include "export/ZlibBand.h"
#include "platform/async/ParallelFor.h"
#include "platform/async/ThreadPool.h"

#include <libdeflate.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <optional>

namespace tolvo {

namespace {

constexpr std::uint8_t signature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
// A worker keeps the buffer it filters a band's rows into between bands, unless a band of a frame
// far above export sizes grew it past this.
constexpr std::size_t keptScratchBytes = 16u << 20;
// Big buffers an encoding leaves behind are kept for the next one up to this size (about two
// 1290 × 2796 frames at ×2): a fresh buffer costs a page fault on every page the encoding touches.
constexpr std::size_t keptBufferBytes = 96u << 20;
// Bands smaller than this lose more to their fresh start (no earlier bytes to refer back to) and
// to handing out than a thread gains.
constexpr std::size_t minimumBandBytes = 128u << 10;
// Rows differ in how hard they are to deflate (a flat background against a device's screen), so
// each worker gets several bands: one that finishes early takes another instead of waiting for
// the slowest. On a full-size frame, eight a worker leave the last band ending within a
// millisecond of the ideal where four left three; the size and the total work hardly change.
constexpr std::size_t bandsPerWorker = 8;

void putBigEndian(std::uint8_t* out, std::uint32_t value)
{
    out[0] = std::uint8_t(value >> 24);
    out[1] = std::uint8_t(value >> 16);
    out[2] = std::uint8_t(value >> 8);
    out[3] = std::uint8_t(value);
}

// Writes the chunk's length, type and data (already at `out + 8`) and its CRC after the data;
// returns the byte after the chunk.
std::uint8_t* finishChunk(std::uint8_t* out, const char (&type)[5], std::size_t length)
{
    putBigEndian(out, std::uint32_t(length));
    std::memcpy(out + 4, type, 4);
    const std::uint32_t crc = libdeflate_crc32(0, out + 4, length + 4);
    putBigEndian(out + 8 + length, crc);
    return out + 12 + length;
}

// Buffers of encodings that have ended, for the next ones; any thread.
class SpareBuffers {
public:
    struct Buffer {
        std::unique_ptr<std::uint8_t[]> bytes;
        std::size_t size = 0;
    };

    static SpareBuffers& shared()
    {
        // Never destroyed: encodings may end on the pool as the process ends.
        static auto* spare = new SpareBuffers();
        return *spare;
    }

    // A buffer of at least `size` bytes, left as it was: a kept one if one is big enough.
    Buffer take(std::size_t size)
    {
        {
            std::lock_guard lock(m_mutex);
            auto fits = std::find_if(m_kept.begin(), m_kept.end(), [&](const Buffer& kept) { return kept.size >= size; });
            if (fits != m_kept.end()) {
                Buffer buffer = std::move(*fits);
                m_kept.erase(fits);
                return buffer;
            }
        }
        return { std::unique_ptr<std::uint8_t[]>(new std::uint8_t[size]), size };
    }

    void give(Buffer buffer)
    {
        if (!buffer.bytes || buffer.size > keptBufferBytes)
            return;
        std::lock_guard lock(m_mutex);
        m_kept.push_back(std::move(buffer));
        if (m_kept.size() > keptBuffers)
            m_kept.erase(std::min_element(m_kept.begin(), m_kept.end(), [](const Buffer& a, const Buffer& b) { return a.size < b.size; }));
    }

private:
    // An encoding's two, for two encodings at once.
    static constexpr std::size_t keptBuffers = 4;
    std::mutex m_mutex;
    std::vector<Buffer> m_kept;
};

// How many bands of rows to filter and deflate: several per worker for a large image, fewer for
// a small one, one for a thumbnail.
std::size_t bandCount(std::size_t filteredSize)
{
    return std::min(parallelWidth() * bandsPerWorker, std::max<std::size_t>(1, filteredSize / minimumBandBytes));
}

} // namespace

// The bands of one encoding, shared with the pool's workers deflating them early, which may
// still run after the writer is gone (a picture abandoned half read).
struct PngWriter::Bands {
    int width = 0;
    int height = 0;
    std::size_t rowBytes = 0;
    std::size_t rowsPerBand = 0;
    std::size_t count = 0;
    bool valid = false;
    // Each band's stretch of `compressed`, room for the most it may deflate to. Left
    // uninitialised: only the pages a band writes are touched, about a tenth of it.
    std::vector<std::size_t> offsets;
    SpareBuffers::Buffer compressed;
    std::vector<std::optional<ZlibBand>> results;

    // Rows handed in before the whole picture, copied where they stand in it.
    SpareBuffers::Buffer early;
    std::mutex mutex;
    std::condition_variable earlyEnded;
    std::vector<bool> rowFinal;
    // Bands begun, or waiting for a worker in `ready`.
    std::vector<bool> taken;
    std::deque<std::size_t> ready;
    // Workers of the pool asked to deflate bands ahead of `finish` (at most one fewer than the
    // pool has, so the thread reading the picture in keeps a core), and those of them deflating a
    // band now. One still waiting for a thread when `finish` comes finds nothing left to do.
    std::size_t earlyWorkers = 0;
    std::size_t earlyBusy = 0;

    ~Bands()
    {
        SpareBuffers::shared().give(std::move(compressed));
        SpareBuffers::shared().give(std::move(early));
    }

    std::size_t firstRow(std::size_t band) const { return band * rowsPerBand; }
    std::size_t endRow(std::size_t band) const { return std::min(firstRow(band) + rowsPerBand, std::size_t(height)); }

    // Filters and deflates one band of the picture at `pixels`, reading the band's rows and the
    // row above them.
    void encode(std::size_t band, const std::uint8_t* pixels)
    {
        // Each worker filters a band into a buffer of its own, kept from band to band, which the
        // band's deflate then reads while it is still in the core's cache.
        thread_local std::vector<std::uint8_t> filtered;
        try {
            const std::size_t first = firstRow(band);
            const std::size_t end = endRow(band);
            const std::size_t sourceRow = std::size_t(width) * 4;
            filtered.resize(std::max(filtered.size(), (end - first) * rowBytes));
            const PngRowFilter filter = chooseBandFilter(pixels, width, first, end);
            for (std::size_t y = first; y < end; ++y) {
                const std::uint8_t* row = pixels + y * sourceRow;
                filterPngRow(filtered.data() + (y - first) * rowBytes, row, y > 0 ? row - sourceRow : nullptr, width, filter);
            }
            const std::span<const std::uint8_t> input(filtered.data(), (end - first) * rowBytes);
            results[band] = ZlibBand::deflate(input, compressed.bytes.get() + offsets[band], band + 1 == count, compressionLevel);
        } catch (const std::bad_alloc&) {
            // The band stays empty, which fails the encoding.
        }
        if (filtered.size() > keptScratchBytes)
            filtered = {};
    }

    // A worker of the pool deflating bands from `ready` until none waits.
    void encodeReady()
    {
        std::unique_lock lock(mutex);
        while (!ready.empty()) {
            const std::size_t band = ready.front();
            ready.pop_front();
            ++earlyBusy;
            lock.unlock();
            encode(band, early.bytes.get());
            lock.lock();
            if (--earlyBusy == 0)
                earlyEnded.notify_all();
        }
        --earlyWorkers;
    }
};

PngWriter::PngWriter(int width, int height, std::size_t bands)
    : m_bands(std::make_shared<Bands>())
{
    Bands& b = *m_bands;
    if (width < 1 || height < 1)
        return;
    const std::size_t rowBytes = 1 + std::size_t(width) * 3;
    const std::size_t filteredSize = rowBytes * std::size_t(height);
    // A chunk's length is a 31-bit number.
    if (filteredSize / rowBytes != std::size_t(height) || filteredSize > std::numeric_limits<std::int32_t>::max())
        return;
    try {
        const std::size_t wanted = std::min(bands == 0 ? bandCount(filteredSize) : bands, std::size_t(height));
        b.width = width;
        b.height = height;
        b.rowBytes = rowBytes;
        b.rowsPerBand = (std::size_t(height) + wanted - 1) / wanted;
        b.count = (std::size_t(height) + b.rowsPerBand - 1) / b.rowsPerBand;
        b.offsets.assign(b.count + 1, 0);
        for (std::size_t i = 0; i < b.count; ++i) {
            const std::size_t bound = ZlibBand::bound((b.endRow(i) - b.firstRow(i)) * rowBytes, compressionLevel);
            if (bound == 0)
                return;
            b.offsets[i + 1] = b.offsets[i] + bound;
        }
        b.compressed = SpareBuffers::shared().take(b.offsets[b.count]);
        b.results.resize(b.count);
        b.rowFinal.assign(std::size_t(height), false);
        b.taken.assign(b.count, false);
        b.valid = true;
    } catch (const std::bad_alloc&) {
    }
}

PngWriter::~PngWriter() = default;

void PngWriter::rowsFinal(const std::uint8_t* rows, int first, int end)
{
    Bands& b = *m_bands;
    first = std::max(first, 0);
    end = std::min(end, b.height);
    if (!b.valid || !rows || first >= end)
        return;
    const std::size_t sourceRow = std::size_t(b.width) * 4;
    // The copy is made before the rows count as final, so no worker reads them yet and the
    // workers deflating other bands are not held up by it.
    if (!b.early.bytes) {
        try {
            b.early = SpareBuffers::shared().take(sourceRow * std::size_t(b.height));
        } catch (const std::bad_alloc&) {
            return; // the bands wait for the whole picture instead
        }
    }
    std::memcpy(b.early.bytes.get() + std::size_t(first) * sourceRow, rows, std::size_t(end - first) * sourceRow);
    std::size_t newWorkers = 0;
    {
        std::lock_guard lock(b.mutex);
        for (int y = first; y < end; ++y)
            b.rowFinal[std::size_t(y)] = true;
        for (std::size_t i = 0; i < b.count; ++i) {
            const std::size_t from = b.firstRow(i) > 0 ? b.firstRow(i) - 1 : 0;
            if (!b.taken[i]
                && std::all_of(b.rowFinal.begin() + std::ptrdiff_t(from), b.rowFinal.begin() + std::ptrdiff_t(b.endRow(i)),
                               [](bool final) { return final; })) {
                b.taken[i] = true;
                b.ready.push_back(i);
            }
        }
        const std::size_t mostWorkers = std::max<std::size_t>(1, parallelWidth() - 1);
        newWorkers = std::min(b.ready.size(), mostWorkers - std::min(mostWorkers, b.earlyWorkers));
        b.earlyWorkers += newWorkers;
    }
    for (std::size_t i = 0; i < newWorkers; ++i)
        ThreadPool::shared().run([bands = m_bands] { bands->encodeReady(); });
}

std::vector<std::uint8_t> PngWriter::finish(const std::uint8_t* pixels, Timings* timings)
{
    Bands& b = *m_bands;
    if (!b.valid || !pixels)
        return {};
    const auto bandsStart = std::chrono::steady_clock::now();
    // Bands still waiting for a worker are taken back with the rest: this thread and the pool
    // deflate them now from the whole picture.
    std::vector<std::size_t> left;
    {
        std::lock_guard lock(b.mutex);
        left.assign(b.ready.begin(), b.ready.end());
        b.ready.clear();
        for (std::size_t i = 0; i < b.count; ++i) {
            if (!b.taken[i]) {
                b.taken[i] = true;
                left.push_back(i);
            }
        }
    }
    parallelFor(left.size(), [&](std::size_t i) { b.encode(left[i], pixels); });
    {
        std::unique_lock lock(b.mutex);
        b.earlyEnded.wait(lock, [&] { return b.earlyBusy == 0; });
    }
    const auto joinStart = std::chrono::steady_clock::now();
    if (timings)
        timings->bandsMs += std::chrono::duration<double, std::milli>(joinStart - bandsStart).count();

    try {
        std::vector<ZlibBand> deflated;
        deflated.reserve(b.count);
        std::size_t length = ZlibBand::headerLength + ZlibBand::trailerLength;
        for (const std::optional<ZlibBand>& band : b.results) {
            if (!band)
                return {};
            deflated.push_back(*band);
            length += band->length;
        }
        if (length > std::size_t(std::numeric_limits<std::int32_t>::max()))
            return {};

        constexpr std::size_t chunkOverhead = 12;
        std::vector<std::uint8_t> png(sizeof(signature) + chunkOverhead + 13 + chunkOverhead + length + chunkOverhead);
        std::uint8_t* out = png.data();
        std::memcpy(out, signature, sizeof(signature));
        out += sizeof(signature);

        std::uint8_t* header = out + 8;
        putBigEndian(header, std::uint32_t(b.width));
        putBigEndian(header + 4, std::uint32_t(b.height));
        header[8] = 8;  // bits per channel
        header[9] = 2;  // colour type: RGB
        header[10] = 0; // deflate
        header[11] = 0; // adaptive filtering
        header[12] = 0; // no interlace
        out = finishChunk(out, "IHDR", 13);

        std::uint8_t* data = out + 8;
        ZlibBand::writeHeader(data);
        data += ZlibBand::headerLength;
        for (std::size_t i = 0; i < b.count; ++i) {
            std::memcpy(data, b.compressed.bytes.get() + b.offsets[i], deflated[i].length);
            data += deflated[i].length;
        }
        ZlibBand::writeTrailer(deflated, data);
        out = finishChunk(out, "IDAT", length);
        out = finishChunk(out, "IEND", 0);
        if (timings)
            timings->joinMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - joinStart).count();
        return png;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

std::vector<std::uint8_t> PngWriter::encodeBGRX(const std::uint8_t* pixels, int width, int height, std::size_t bands,
                                                Timings* timings)
{
    if (!pixels)
        return {};
    PngWriter writer(width, height, bands);
    return writer.finish(pixels, timings);
}

} // namespace tolvo
