#include "model/TextContent.h"
#include "model/TextLayout.h"
#include "model/TextMeasurementCache.h"

#include <benchmark/benchmark.h>

using namespace tolvo;

namespace {

// A headline that wraps to three lines in its box.
TextContent headline(bool balanced)
{
    TextContent c = TextContent::defaultValue();
    c.text = "Make *stunning* screenshots that sell your app";
    c.balanceLines = balanced;
    return c;
}

void measureUncached(benchmark::State& state)
{
    const TextContent c = headline(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(c.measure());
    state.counters["lines"] = static_cast<double>(c.measure().lineCount);
}
BENCHMARK(measureUncached)->Unit(benchmark::kMicrosecond);

void measureBalancedUncached(benchmark::State& state)
{
    const TextContent c = headline(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(c.measure());
}
BENCHMARK(measureBalancedUncached)->Unit(benchmark::kMicrosecond);

void balancedLineWidthOnly(benchmark::State& state)
{
    const AttributedString text = headline(true).attributedString(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(balancedLineWidth(text, 3, 1100));
}
BENCHMARK(balancedLineWidthOnly)->Unit(benchmark::kMicrosecond);

void overflowUncached(benchmark::State& state)
{
    const TextContent c = headline(true);
    for (auto _ : state) {
        textMeasurementCache().removeAll();
        benchmark::DoNotOptimize(c.isOverflowing());
    }
}
BENCHMARK(overflowUncached)->Unit(benchmark::kMicrosecond);

void overflowCached(benchmark::State& state)
{
    const TextContent c = headline(true);
    c.isOverflowing();
    for (auto _ : state)
        benchmark::DoNotOptimize(c.isOverflowing());
}
BENCHMARK(overflowCached)->Unit(benchmark::kMicrosecond);

void rasterizeAtScale3(benchmark::State& state)
{
    TextContent c = headline(true);
    c.highlightBold = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(c.renderBitmap(std::nullopt, 3));
}
BENCHMARK(rasterizeAtScale3)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

void measureInAFamilyFace(benchmark::State& state)
{
    TextContent c = headline(false);
    c.fontFamily = "Inter";
    c.fontFace = "Inter-SemiBold";
    for (auto _ : state)
        benchmark::DoNotOptimize(c.measure());
}
BENCHMARK(measureInAFamilyFace)->Unit(benchmark::kMicrosecond);

} // namespace
