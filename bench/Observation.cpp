/*
 * Times property observation in three situations: reading every property of many objects inside
 * one tracking scope, writing a property with no tracking scope set up, and reading one outside a
 * scope. The tracked case ends each iteration by writing a property the scope has just read.
 */
#include "platform/observation/Observable.h"
#include "platform/observation/ObservationTracking.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace tolvo;

namespace {

class Layer : public Observable {
public:
    Observed<int> a { this, 0 };
    Observed<int> b { this, 0 };
    Observed<std::string> c { this };
    Observed<double> d { this, 0 };
    Observed<bool> e { this, false };
};

// The undo snapshot and the link observation read a whole document in one scope: 50 scenes of
// 20 layers here, each property read twice.
void BM_TrackWholeDocument(benchmark::State& state)
{
    std::vector<std::unique_ptr<Layer>> layers;
    for (int i = 0; i < state.range(0); ++i)
        layers.push_back(std::make_unique<Layer>());
    int calls = 0;
    for (auto _ : state) {
        withObservationTracking([&] {
            for (int pass = 0; pass < 2; ++pass) {
                for (const auto& layer : layers) {
                    benchmark::DoNotOptimize(layer->a.get());
                    benchmark::DoNotOptimize(layer->b.get());
                    benchmark::DoNotOptimize(layer->c.get());
                    benchmark::DoNotOptimize(layer->d.get());
                    benchmark::DoNotOptimize(layer->e.get());
                }
            }
        }, [&calls] { ++calls; });
        // Taking the old value with peek and adding one makes every write differ from the value
        // already stored.
        layers.back()->a.set(layers.back()->a.peek() + 1);
    }
    state.SetComplexityN(state.range(0));
}
// The sizes are 250, 256, 1024, 4096 and 16000, as powers of four fill the range between its ends.
// At 1024 layers an iteration makes 1024 × 5 × 2 = 10240 reads.
BENCHMARK(BM_TrackWholeDocument)->RangeMultiplier(4)->Range(250, 16000)->Complexity(benchmark::oN);

void BM_SetWithoutObservers(benchmark::State& state)
{
    Layer layer;
    int value = 0;
    for (auto _ : state)
        layer.a.set(++value);
}
BENCHMARK(BM_SetWithoutObservers);

void BM_ReadOutsideAnyScope(benchmark::State& state)
{
    Layer layer;
    for (auto _ : state)
        benchmark::DoNotOptimize(layer.c.get());
}
BENCHMARK(BM_ReadOutsideAnyScope);

} // namespace
