#include "export/DeflateCompressor.h"

#include <libdeflate.h>

#include <array>
#include <memory>

namespace tolvo {

namespace {

struct CompressorDeleter {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

} // namespace

libdeflate_compressor* threadDeflateCompressor(int level)
{
    thread_local std::array<std::unique_ptr<libdeflate_compressor, CompressorDeleter>, 13> kept;
    if (level < 0 || level >= int(kept.size()))
        return nullptr;
    auto& compressor = kept[std::size_t(level)];
    if (!compressor)
        compressor.reset(libdeflate_alloc_compressor(level));
    return compressor.get();
}

} // namespace tolvo
