// Cost of the frame loop: one frame over N behaviours with an empty Update, beside a plain loop
// of virtual calls over the same objects (the floor any component loop pays). The frame calls
// only the moments a component type overrides, so the idle behaviour costs one call a frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace {
class Idle : public Behaviour {
public:
    void Update() override { benchmark::DoNotOptimize(this); }
};

void FrameOverBehaviours(benchmark::State& state) {
    Engine::Reset();
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) SceneObject::Create("o")->AddComponent<Idle>();
    Engine::Frame(1.0f / 60.0f);  // everything has started
    for (auto _ : state) Engine::Frame(1.0f / 60.0f);
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Engine::Reset();
}
BENCHMARK(FrameOverBehaviours)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same objects' Update, called directly: the floor for a loop over components.
void PlainVirtualLoop(benchmark::State& state) {
    Engine::Reset();
    const auto n = static_cast<int>(state.range(0));
    std::vector<Component*> list;
    for (int i = 0; i < n; ++i) list.push_back(SceneObject::Create("o")->AddComponent<Idle>());
    for (auto _ : state) {
        for (Component* c : list) c->Update();
    }
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Engine::Reset();
}
BENCHMARK(PlainVirtualLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
}  // namespace
