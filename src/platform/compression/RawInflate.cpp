#include "platform/compression/RawInflate.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <string>

namespace tolvo {

namespace {

class Inflater {
public:
    Inflater()
    {
        if (inflateInit2(&m_stream, -15) != Z_OK)
            throw DecompressionError("Could not start decompressing: out of memory.");
    }
    ~Inflater() { inflateEnd(&m_stream); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    z_stream& stream() { return m_stream; }

private:
    z_stream m_stream {};
};

[[noreturn]] void fail(const z_stream& stream, int status)
{
    std::string message = "The compressed data is damaged";
    if (stream.msg)
        message += std::string(": ") + stream.msg;
    else if (status == Z_BUF_ERROR)
        message += ": the stream ends early";
    throw DecompressionError(message + ".");
}

} // namespace

InflateResult inflateRaw(std::span<const std::uint8_t> compressed, std::uint64_t expectedLength)
{
    // No bytes at all hold no data rather than a damaged stream.
    if (compressed.empty())
        return {};
    Inflater inflater;
    z_stream& stream = inflater.stream();
    InflateResult result;
    std::array<std::uint8_t, 64 * 1024> chunk;

    std::size_t offered = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        if (stream.avail_in == 0 && offered < compressed.size()) {
            const std::size_t n = std::min<std::size_t>(compressed.size() - offered, UINT_MAX);
            stream.next_in = const_cast<Bytef*>(compressed.data() + offered);
            stream.avail_in = static_cast<uInt>(n);
            offered += n;
        }
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        // Output space is always free and input is refilled before each call, so a call that
        // cannot make progress means the stream ends before its last block.
        if (status != Z_OK && status != Z_STREAM_END)
            fail(stream, status);
        const std::size_t produced = chunk.size() - stream.avail_out;

        const std::uint64_t room = expectedLength > result.inflatedLength ? expectedLength - result.inflatedLength : 0;
        const std::size_t kept = static_cast<std::size_t>(std::min<std::uint64_t>(produced, room));
        result.bytes.insert(result.bytes.end(), chunk.data(), chunk.data() + kept);
        result.inflatedLength += produced;
    }
    return result;
}

} // namespace tolvo
