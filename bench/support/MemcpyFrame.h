#pragma once

// The machine's memory speed, to compare figures across machines: one copy of a 10.6 MB frame.
// A program that reports figures includes this once to print the bandwidth beside them.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace tolvo::bench {

inline void BM_MemcpyFrame(benchmark::State& state)
{
    const std::size_t size = 10'600'000;
    std::vector<std::uint8_t> from(size, 1);
    std::vector<std::uint8_t> to(size, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), size);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(size));
}
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond);

} // namespace tolvo::bench
