#include "platform/compression/RawDeflate.h"

#include <libdeflate.h>

#include <memory>
#include <new>

namespace tolvo {

std::vector<std::uint8_t> deflateRaw(std::span<const std::uint8_t> bytes, int level)
{
    std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
        libdeflate_alloc_compressor(level), &libdeflate_free_compressor);
    if (!compressor)
        throw std::bad_alloc();
    std::vector<std::uint8_t> out(libdeflate_deflate_compress_bound(compressor.get(), bytes.size()));
    const std::size_t written = libdeflate_deflate_compress(compressor.get(), bytes.data(), bytes.size(), out.data(), out.size());
    out.resize(written);
    return out;
}

} // namespace tolvo
