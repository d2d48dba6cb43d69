#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tolvo {

// Our own PNG writer for exported images: IHDR, one IDAT and IEND, 8-bit RGB (colour type 2),
// no ancillary chunks, deflated by libdeflate at level 5. That is several times faster than a
// general writer and smaller, which matters because an export encodes a full-size frame per scene.
// A large image is cut into bands of rows that are filtered and deflated at once on the worker
// pool and joined into one zlib stream; each band starts without the bytes before it to refer back
// to, which costs well under a percent of the size. Each band's rows are left unfiltered or take
// the Up filter, whichever a sample of the band packs smaller (see PngRowFilter.h). A picture read
// back in parts can be encoded as its rows arrive.
class PngWriter {
public:
    // Where an encoding's time went, when asked for: filtering and deflating the bands on the
    // pool, and joining them into the file's bytes.
    struct Timings {
        double bandsMs = 0;
        double joinMs = 0;
    };

    // Encodes `height` rows of `width` pixels, 4 bytes each in the order blue, green, red and an
    // ignored fourth byte, rows top first with no padding. Returns empty bytes when the image is
    // empty, too large for a PNG, or memory runs out. `bands` 0 picks the number of bands from
    // the image's size and the pool's width; any other number (at most one per row) is used as
    // it is.
    static std::vector<std::uint8_t> encodeBGRX(const std::uint8_t* pixels, int width, int height, std::size_t bands = 0,
                                                Timings* timings = nullptr);

    // One encoding of a picture of `width` × `height` pixels laid out as for encodeBGRX, whose
    // rows may be handed in as they become final: the bands they fill are deflated on the pool
    // while the rest is still being read.
    PngWriter(int width, int height, std::size_t bands = 0);
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    // Rows [first, end) of the picture are final; `rows` points at the first of them and is read
    // only during the call. Called from one thread, the one that calls `finish`. Every band whose rows, and the row above them that its filter may
    // refer to, are all final by now is handed to the pool.
    void rowsFinal(const std::uint8_t* rows, int first, int end);

    // The PNG of the whole picture `pixels`: deflates the bands not begun yet, waits for the
    // others and joins them. Empty on the failures encodeBGRX names. Called once.
    std::vector<std::uint8_t> finish(const std::uint8_t* pixels, Timings* timings = nullptr);

    static constexpr int compressionLevel = 5;

private:
    struct Bands;
    std::shared_ptr<Bands> m_bands;
};

} // namespace tolvo
