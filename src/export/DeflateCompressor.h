#pragma once

struct libdeflate_compressor;

namespace tolvo {

// This thread's libdeflate compressor for `level` (0–12), made on first use and kept for the life
// of the thread: its tables take a while to allocate, and encoding runs on pool threads export
// after export. Null when the level is out of range or memory runs out.
libdeflate_compressor* threadDeflateCompressor(int level);

} // namespace tolvo
