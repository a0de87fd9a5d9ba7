// The truck's physics step with the controller base and the sound controller running, beside
// the same truck driven by a bare stage that only writes the pedals (the reference). Each
// iteration is one frame of one physics step of an assembled three-axle truck cruising on a
// flat road; the truck is built afresh for every repetition, and the median and the worst
// repetition are reported.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/MeshCollider.h"
#include "vehicle/CarController.h"
#include "vehicle/CarPhysics.h"
#include "vehicle/SoundController.h"
#include "vehicle/TruckAssembly.h"

namespace {

constexpr int kFrames = 1500;  // 30 s of driving per repetition

// The reference stage: pedals straight into the drivetrain and wheels.
class BarePedals : public CarPhysicsStage {
public:
    void PhysicsStep(float) override {
        CarPhysics* truck = GetComponent<CarPhysics>();
        Drivetrain& d = truck->drivetrain;
        if (d.gear == d.neutral && !d.changingGear) d.Shift(d.first);
        d.throttle = d.revLimiterTriggered ? 0.0f : std::max(d.changingGear ? 0.0f : 0.6f, d.idlethrottle);
        for (Wheel& w : truck->axles.wheels) w.brake = 0.0f;
    }
};

class SteadyDriver : public CarController {
public:
    void GetInput(float& t, float& b, float& s, float& h, float& c, bool& e, int&) override {
        t = 0.6f;
        b = s = h = c = 0.0f;
        e = false;
    }
};

SceneObject* Road() {
    SceneObject* road = SceneObject::Create("Road");
    road->AddComponent<MeshCollider>()->SetMesh({{-2000, 0, -2000}, {-2000, 0, 2000}, {2000, 0, -2000}, {2000, 0, 2000}},
                                                {0, 1, 2, 2, 1, 3});
    return road;
}

CarPhysics* Truck() {
    Engine::Reset();
    Road();
    TruckFigures f;
    f.torqueCurve = {{600, 500}, {1000, 800}, {1400, 900}, {1800, 880}, {2200, 780}, {2600, 620}};
    return AssembleTruck("Truck", f, Vector3(0, 0.05f, -1900.0f));
}

void Drive(benchmark::State& state, CarPhysics* truck) {
    for (int i = 0; i < 100; ++i) Engine::Frame(Time::fixedDeltaTime);  // settle and set off
    for (auto _ : state) Engine::Frame(Time::fixedDeltaTime);
    state.counters["kmh"] = truck->cardynamics.velo * 3.6;
    Engine::Reset();
}

void BM_TruckStepBarePedals(benchmark::State& state) {
    CarPhysics* truck = Truck();
    truck->controller = truck->sceneObject().AddComponent<BarePedals>();
    Drive(state, truck);
}
BENCHMARK(BM_TruckStepBarePedals)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kFrames)
    ->Repetitions(9)
    ->ComputeStatistics("worst", Worst)
    ->DisplayAggregatesOnly(true);

void BM_TruckStepControllerAndSounds(benchmark::State& state) {
    CarPhysics* truck = Truck();
    truck->sceneObject().AddComponent<SoundController>();
    truck->sceneObject().AddComponent<SteadyDriver>();
    Drive(state, truck);
}
BENCHMARK(BM_TruckStepControllerAndSounds)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kFrames)
    ->Repetitions(9)
    ->ComputeStatistics("worst", Worst)
    ->DisplayAggregatesOnly(true);

}  // namespace
