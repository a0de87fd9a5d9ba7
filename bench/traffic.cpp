// The traffic system's work on the city: one spawn tick (with room on the road, so the search
// ahead of the truck and the safety tests run) and one physics step's cast marking with 20 cars
// running on the live cells around the truck, beside the world's streaming frame of the same
// drive as the reference; and 600 physics steps of 20 cars with their drivers beside the same
// cars on the bare wheeled-vehicle controller. Each is repeated; the median and the worst
// repetition are reported.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench/BenchSupport.h"
#include "app/TourDriver.h"
#include "app/TourGameManager.h"
#include "content/maps/CityWorld.h"
#include "content/traffic/TrafficCars.h"
#include "core/GameDataProperties.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "world/TrafficLogic.h"
#include "world/TrafficSystem.h"
#include "world/TrafficWaypoint.h"
#include "world/VXCell.h"
#include "world/VXLayers.h"
#include "world/VXManager.h"
#include "world/VXPlayer.h"

namespace {

constexpr int kRunning = 20;

// The traffic system with its per-step parts in reach.
class BenchTraffic : public TrafficSystem {
public:
    using TrafficSystem::Activate;
    using TrafficSystem::MarkCasts;
    using TrafficSystem::RemoveOne;
};

// A drive through the city (two minutes, so the pools hold what the streets need), with the
// origin following the point.
struct Drive {
    VXManager* m = nullptr;
    TourGameManager* gm = nullptr;
    SceneObject* car = nullptr;

    bool Start() {
        Engine::Reset();
        Log::SetLevel(LogLevel::Warning);
        Random::InitState(1);
        GameDataProperties::SetContentFolder(Content());
        VXManager::SetMapFolder(Content() / "maps");
        m = CityWorld::CreateManager();
        if (!m->LoadWorld("VXCity.json")) return false;
        m->InitializeSpawn(m->DefaultSpawn(), VXNone);
        if (!m->SpawnWaypoint()) return false;
        gm = SceneObject::Create("GameManager")->AddComponent<TourGameManager>();
        car = SceneObject::Create("TourCar");
        auto* driver = car->AddComponent<TourDriver>();
        driver->Begin(m->SpawnWaypoint());
        gm->driver = driver;
        m->InitializePlayer(car->AddComponent<VXPlayer>());
        for (int i = 0; i < 60 * 120; ++i) Frame();
        return true;
    }
    void Frame() {
        Engine::Frame(1.0f / 60.0f);
        const Vector3 p = car->transform().position();
        if (std::fabs(p.x) > 3 * VXCell::kSize || std::fabs(p.z) > 3 * VXCell::kSize) {
            const int y = m->WorldY() + static_cast<int>(std::lround(p.x / VXCell::kSize));
            const int x = m->WorldX() + static_cast<int>(std::lround(p.z / VXCell::kSize));
            gm->OriginShifted(m->SetWorldOrigin(x, y));
        }
    }

    // A traffic system with kRunning cars on waypoints of the live cells, every car of its
    // pool on the road, and room for five more (so a tick searches and tests, places nothing).
    BenchTraffic* Traffic() {
        std::vector<TrafficWaypoint*> spots;
        for (const Ref<VXCell>& c : m->VisibleCells())
            if (c)
                for (TrafficWaypoint* w : c->sceneObject().GetComponentsInChildren<TrafficWaypoint>())
                    if (!w->CompareTag("NoTraffic")) spots.push_back(w);
        SceneObject* o = SceneObject::Create("Traffic");
        o->SetActive(false);
        auto* ts = o->AddComponent<BenchTraffic>();
        const auto& looks = TrafficCars::Templates();
        for (int i = 0; i < kRunning; ++i)
            ts->Vehicles.emplace_back(Instantiate(looks[static_cast<std::size_t>(i) % looks.size()]));
        ts->VehicleLimit = kRunning + 5;
        ts->Ground = VXLayers::RoadSurfaceMask;
        ts->BodyColors = TrafficCars::BodyColors();
        o->SetActive(true);
        for (int i = 0; i < kRunning && !spots.empty(); ++i) {
            TrafficWaypoint* w = spots[static_cast<std::size_t>(Random::Range(0, static_cast<int>(spots.size())))];
            SceneObject* c = ts->Vehicles[static_cast<std::size_t>(i)].get();
            c->transform().SetPositionAndRotation(w->transform().position(), w->transform().rotation());
            c->GetComponent<TrafficLogic>()->SetNext(w);
            ts->Activate(c);
        }
        return ts;
    }
};

// Reference: one frame of the drive with every live cell's step (no traffic).
void BM_StreamingFrame(benchmark::State& state) {
    Drive d;
    if (!d.Start()) {
        state.SkipWithError("the city map does not load");
        return;
    }
    for (auto _ : state) d.Frame();
    state.counters["live"] = static_cast<double>(d.m->VisibleCells().size());
    Engine::Reset();
}
BENCHMARK(BM_StreamingFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ComputeStatistics("worst", Worst)
    ->DisplayAggregatesOnly(true);

// One spawn tick: the search ahead of the truck and the safety tests against 20 running cars.
void BM_TrafficSpawnTick(benchmark::State& state) {
    Drive d;
    if (!d.Start()) {
        state.SkipWithError("the city map does not load");
        return;
    }
    BenchTraffic* ts = d.Traffic();
    int n = 0;
    for (auto _ : state) {
        ts->SpawnTick();
        benchmark::DoNotOptimize(ts->Spawns().size());
        // Each tick cancels the pending one; the frame's timer step drops the cancelled ones,
        // as it does in play, where a frame comes between two ticks.
        if (++n % 64 == 0) {
            state.PauseTiming();
            Engine::Frame(0);
            state.ResumeTiming();
        }
    }
    state.counters["running"] = static_cast<double>(ts->Running().size());
    state.counters["searches"] = static_cast<double>(ts->Stats().searches);
    Engine::Reset();
}
BENCHMARK(BM_TrafficSpawnTick)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ComputeStatistics("worst", Worst)
    ->DisplayAggregatesOnly(true);

// One physics step's traffic work: the cast marking of 20 running cars, and every 25th step (0.5 s)
// a removal check that finds none to remove.
void BM_TrafficCastMarking(benchmark::State& state) {
    Drive d;
    if (!d.Start()) {
        state.SkipWithError("the city map does not load");
        return;
    }
    BenchTraffic* ts = d.Traffic();
    // Only cars the check keeps stay on: the loop measures the marking and a full scan.
    ts->RemoveDistance = 1e6f;
    ts->RemoveOtherDirection = -1e6f;
    int n = 0;
    for (auto _ : state) {
        ts->MarkCasts();
        if (++n % 25 == 0) ts->RemoveOne();  // every 0.5 s of 0.02 s steps
    }
    state.counters["running"] = static_cast<double>(ts->Running().size());
    Engine::Reset();
}
BENCHMARK(BM_TrafficCastMarking)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ComputeStatistics("worst", Worst)
    ->DisplayAggregatesOnly(true);

// 600 physics steps (12 s) of the 20 cars on the live cells, each step the cars' own steps and
// the physics world's: with their drivers (`driven`), or, as the reference, on the bare
// wheeled-vehicle controller with fixed inputs. Time is per 600 steps.
void DriveCars(benchmark::State& state, bool driven) {
    Drive d;
    if (!d.Start()) {
        state.SkipWithError("the city map does not load");
        return;
    }
    BenchTraffic* ts = d.Traffic();
    ts->SetEnabled(false);  // no spawning or removal: the same cars throughout
    std::vector<TrafficLogic*> cars;
    for (const Ref<SceneObject>& r : ts->Running())
        if (auto* c = r ? r->GetComponent<TrafficLogic>() : nullptr) {
            c->SetDoRaycast(true);
            c->throttle = 0.3f;
            cars.push_back(c);
        }
    PhysicsWorld& world = PhysicsWorld::Get();
    constexpr float dt = 0.02f;
    for (auto _ : state) {
        for (int step = 0; step < 600; ++step) {
            Time::time += dt;
            Time::fixedTime = Time::time;
            for (TrafficLogic* c : cars) {
                if (!c->isActiveAndEnabled()) continue;
                if (driven)
                    c->FixedUpdate();
                else
                    c->WheelVehicle::FixedUpdate();
            }
            world.FixedStep(dt);
        }
    }
    state.counters["cars"] = static_cast<double>(cars.size());
    float travelled = 0;  // straight distance between the waypoints the cars took
    for (TrafficLogic* c : cars) travelled += c->TravelDistance;
    state.counters["travelled"] = travelled;
    Engine::Reset();
}
void BM_TrafficDriven600Steps(benchmark::State& state) { DriveCars(state, true); }
void BM_BareControllers600Steps(benchmark::State& state) { DriveCars(state, false); }
BENCHMARK(BM_TrafficDriven600Steps)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->ComputeStatistics("worst", Worst)
    ->DisplayAggregatesOnly(true);
BENCHMARK(BM_BareControllers600Steps)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->ComputeStatistics("worst", Worst)
    ->DisplayAggregatesOnly(true);

}  // namespace
