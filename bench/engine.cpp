// Cost of the frame loop: one frame over N behaviours with an empty Update, beside a plain loop
// of virtual calls over the very same objects (the floor any component loop pays). The frame
// calls only the moments a component type overrides, so the idle behaviour costs one call a
// frame. And the cost of making and destroying a tree of objects with components the way a
// streamed cell is (a template instantiated, woken, destroyed), beside plain new and delete of
// blocks of the same sizes. Each runs in repetitions; the aggregates give the median and the
// worst repetition.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"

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

// The parts of a road waypoint: a trigger box and the waypoint itself, each with a wake-up and
// a few values, in the sizes of the real ones.
class Trigger : public Behaviour {
public:
    void OnEnable() override { benchmark::DoNotOptimize(this); }
    float box[12] = {};
};
class Marker : public Behaviour {
public:
    void Awake() override { benchmark::DoNotOptimize(this); }
    Ref<Marker> next[4];
    float values[8] = {};
};

// A cell-like tree: a root with `objects` - 1 children, each with a trigger and a marker, the
// markers linked to their neighbours.
Template TreeTemplate(int objects) {
    return Template("Tree", [objects](SceneObject& root) {
        Marker* previous = nullptr;
        for (int i = 1; i < objects; ++i) {
            SceneObject* o = SceneObject::Create("Waypoint", &root.transform());
            o->transform().SetLocalPosition({static_cast<float>(i), 0, 0});
            o->AddComponent<Trigger>();
            auto* marker = o->AddComponent<Marker>();
            if (previous) previous->next[0] = marker;
            previous = marker;
        }
    });
}

void MakeAndDestroyTree(benchmark::State& state) {
    const auto objects = static_cast<int>(state.range(0));
    Engine::Reset();
    const Template tree = TreeTemplate(objects);
    for (auto _ : state) {
        SceneObject* made = Instantiate(tree);
        benchmark::DoNotOptimize(made);
        SceneObject::DestroyImmediate(made);
    }
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(objects), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The floor: as many blocks of the objects' and components' sizes, made and freed with plain
// new and delete and linked the same way.
template <std::size_t Bytes>
struct Block {
    unsigned char bytes[Bytes];
    void* link = nullptr;
};
void PlainNewDeleteOfTheSameSizes(benchmark::State& state) {
    const auto objects = static_cast<std::size_t>(state.range(0));
    using ObjectBlock = Block<sizeof(SceneObject)>;
    using TriggerBlock = Block<sizeof(Trigger)>;
    using MarkerBlock = Block<sizeof(Marker)>;
    std::vector<std::unique_ptr<ObjectBlock>> made;
    std::vector<std::unique_ptr<TriggerBlock>> triggers;
    std::vector<std::unique_ptr<MarkerBlock>> markers;
    for (auto _ : state) {
        for (std::size_t i = 0; i < objects; ++i) {
            made.push_back(std::make_unique<ObjectBlock>());
            if (i == 0) continue;
            triggers.push_back(std::make_unique<TriggerBlock>());
            markers.push_back(std::make_unique<MarkerBlock>());
            made.back()->link = markers.back().get();
        }
        benchmark::DoNotOptimize(made.data());
        made.clear();
        triggers.clear();
        markers.clear();
    }
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(objects), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Sizes in the same order for both, so each pair runs over one set of objects.
BENCHMARK(FrameOverBehaviours)->Arg(1000)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ComputeStatistics("worst", Worst);
BENCHMARK(PlainVirtualLoop)->Arg(1000)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ComputeStatistics("worst", Worst);
BENCHMARK(FrameOverBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ComputeStatistics("worst", Worst);
BENCHMARK(PlainVirtualLoop)->Arg(10000)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ComputeStatistics("worst", Worst);
// A straight road's count of objects and the largest crossroads'.
BENCHMARK(MakeAndDestroyTree)->Arg(42)->Arg(142)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ComputeStatistics("worst", Worst);
BENCHMARK(PlainNewDeleteOfTheSameSizes)->Arg(42)->Arg(142)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ComputeStatistics("worst", Worst);
}  // namespace
