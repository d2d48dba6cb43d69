#include "model/TextContent.h"
#include "model/TextLayout.h"
#include "model/TextMeasurementCache.h"
#include "support/MemcpyFrame.h"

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

// German headlines whose widest word sets how narrow balancing may go: two, four and two lines.
TextContent germanHeadline(int index, bool balanced)
{
    struct Headline {
        const char* text;
        float size;
        TextWeight weight;
        float width;
    };
    static const Headline headlines[] = {
        { "Gewohnheiten verfolgen", 110, TextWeight::bold, 1096 },
        { "Ihre Lieblingsrezepte jederzeit griffbereit", 110, TextWeight::bold, 902 },
        { "Sprachlernapp für Anfänger", 90, TextWeight::black, 700 },
    };
    const Headline& h = headlines[index];
    TextContent c = TextContent::defaultValue();
    c.text = h.text;
    c.fontSize = h.size;
    c.weight = h.weight;
    c.width = h.width;
    c.balanceLines = balanced;
    return c;
}

void measureGermanUncached(benchmark::State& state)
{
    const TextContent c = germanHeadline(static_cast<int>(state.range(0)), false);
    for (auto _ : state)
        benchmark::DoNotOptimize(c.measure());
}
BENCHMARK(measureGermanUncached)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void measureGermanBalancedUncached(benchmark::State& state)
{
    const TextContent c = germanHeadline(static_cast<int>(state.range(0)), true);
    for (auto _ : state)
        benchmark::DoNotOptimize(c.measure());
    state.counters["layoutWidth"] = c.measure().layoutWidth;
}
BENCHMARK(measureGermanBalancedUncached)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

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
