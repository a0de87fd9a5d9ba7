// Cost of the frame loop: one frame over N behaviours with an empty Update, beside a plain loop
// of virtual calls over the very same objects (the floor any component loop pays). The frame
// calls only the moments a component type overrides, so the idle behaviour costs one call a
// frame. Each runs in repetitions; the aggregates give the median and the worst repetition.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace {
class Idle : public Behaviour {
public:
    void Update() override { benchmark::DoNotOptimize(this); }
};

// The behaviours both benchmarks walk: made once for each size and kept, so the frame and the
// plain loop touch the same objects at the same addresses.
const std::vector<Component*>& Behaviours(int n) {
    static int made = -1;
    static std::vector<Component*> list;
    if (made != n) {
        Engine::Reset();
        list.clear();
        for (int i = 0; i < n; ++i) list.push_back(SceneObject::Create("o")->AddComponent<Idle>());
        Engine::Frame(1.0f / 60.0f);  // everything has started
        made = n;
    }
    return list;
}

void PerComponent(benchmark::State& state, int n) {
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void FrameOverBehaviours(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    Behaviours(n);
    for (auto _ : state) Engine::Frame(1.0f / 60.0f);
    PerComponent(state, n);
}

// The same objects' Update, called directly: the floor for a loop over components.
void PlainVirtualLoop(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    const std::vector<Component*>& list = Behaviours(n);
    for (auto _ : state) {
        for (Component* c : list) c->Update();
    }
    PerComponent(state, n);
}

double Worst(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

// Sizes in the same order for both, so each pair runs over one set of objects.
BENCHMARK(FrameOverBehaviours)->Arg(1000)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ComputeStatistics("worst", Worst);
BENCHMARK(PlainVirtualLoop)->Arg(1000)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ComputeStatistics("worst", Worst);
BENCHMARK(FrameOverBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ComputeStatistics("worst", Worst);
BENCHMARK(PlainVirtualLoop)->Arg(10000)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ComputeStatistics("worst", Worst);
}  // namespace
