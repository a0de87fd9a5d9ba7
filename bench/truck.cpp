// The truck controller's own work beside the drivetrain it drives: one physics step of the
// drivetrain alone (the reference, on the drivetrain tests' stand-in for the wheels), then the
// same step with the controller's per-step work (speed read-out, cruise, distance, dirt and the
// achievement count, grip over six wheels, parking-brake indicator), and one frame of its
// per-frame work (exhaust feed, fuel gauge, two mirrors' schedules) beside it. Then the whole
// aerial-ladder template (six wheels on the physics layer) for one fixed-step frame, driven by
// its controller through a panel, beside the same truck on the layer's plain pedals. Each is
// repeated; the median and the worst repetition are reported.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "content/gamedata/GameDataTemplate.h"
#include "core/AchievementManager.h"
#include "core/GameDataProperties.h"
#include "core/VehicleProperties.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/CarPhysics.h"
#include "vehicle/PlayerInput.h"
#include "vehicle/TruckAssembly.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "tests/vehicle/DrivetrainTestTruck.h"
#include "vehicle/TruckGauges.h"
#include "vehicle/VehicleInputManager.h"
#include "vehicle/VehicleMirror.h"

namespace {

// A loaded aerial ladder on its way: four powered wheels of six, cruising in a middle gear.
struct Truck {
    DrivetrainRun run{DrivetrainRun::DefaultCurve(), DrivetrainTestTruck(4, 28500.0f)};
    SceneObject* object = nullptr;
    VehicleInputManager* vim = nullptr;
    std::array<float, 6> lateralSlip{0.02f, 0.05f, 0.01f, 0.03f, 0.04f, 0.02f};
    std::array<float, 6> gripSlip{}, gripVelo{};
    std::string speedText;
    bool parkingBrake = false;
    std::array<VehicleMirror*, 2> mirrors{};
    int frame = 0;

    Truck() {
        Engine::Reset();
        object = SceneObject::Create("Truck");
        vim = object->AddComponent<VehicleInputManager>();
        SceneObject* pipe = SceneObject::Create("Exhaust", &object->transform());
        vim->Exhausts.emplace_back(pipe->AddComponent<ParticleSystem>());
        for (VehicleMirror*& m : mirrors) {
            m = SceneObject::Create("Mirror", &object->transform())->AddComponent<VehicleMirror>();
            m->UpdateRate = 2;
            m->OnBecameVisible();
        }
        Engine::Frame(1.0f / 60.0f);
        run.drivetrain.fuelTanks[0].tankCapacity(1e7f);  // never runs dry over the repetitions
        run.drivetrain.fuelTanks[0].currentFuel(1e7f);
        run.drivetrain.Shift(run.drivetrain.first);
        run.pedal = 0.6f;
        run.Run(20.0f);  // up to speed
        vim->Cruise().Switch(run.drivetrain.velo, nullptr);
    }
    ~Truck() {
        Engine::Reset();
        AchievementManager::ResetInstance();
    }

    void ControllerStep() {
        const Drivetrain& d = run.drivetrain;
        speedText = TruckGauges::SpeedText(d.FakeVeloKmh());
        if (vim->Cruise().Step(d.velo)) {
            object->transform().Translate({0, 0, run.truck.speed * DrivetrainRun::dt}, true);
            vim->CountDistance();
            float largest = 0.0f;
            for (float s : lateralSlip) largest = std::max(largest, std::fabs(s));
            if (const auto grip = TruckGauges::GripBoost(d.FakeVeloKmh(), largest)) {
                gripSlip.fill(grip->gripSlip);
                gripVelo.fill(grip->gripVelo);
            }
            parkingBrake = TruckGauges::ParkingBrakeShown(d.velo);
        }
    }

    void ControllerFrame() {
        const Drivetrain& d = run.drivetrain;
        const FuelTank& tank = d.fuelTanks[0];
        const TruckGauges::Exhaust smoke = TruckGauges::ExhaustSmoke(d.rpm, d.throttle, tank.currentFuel() > 0.0f);
        for (const Ref<ParticleSystem>& ps : vim->Exhausts) {
            ps->rateOverTime = smoke.rate;
            if (smoke.smoking) {
                ps->startSpeed = smoke.speed;
                ps->startColor = ParticleColorRange(smoke.color);
            }
        }
        const float fill = TruckGauges::FuelFill(tank.currentFuel(), tank.tankCapacity());
        benchmark::DoNotOptimize(TruckGauges::FuelColor(fill));
        ++frame;
        for (VehicleMirror* m : mirrors) m->Step(frame, Vector3::forward, true);
    }
};

void BM_DrivetrainStep(benchmark::State& state) {
    Truck t;
    for (auto _ : state) t.run.Step();
    state.counters["kmh"] = t.run.drivetrain.FakeVeloKmh();
}
BENCHMARK(BM_DrivetrainStep)->Unit(benchmark::kNanosecond)->Repetitions(9)->ComputeStatistics("worst", Worst)->DisplayAggregatesOnly(true);

void BM_DrivetrainAndControllerStep(benchmark::State& state) {
    Truck t;
    for (auto _ : state) {
        t.run.Step();
        t.ControllerStep();
    }
    state.counters["km"] = t.vim->TravelDistance() / 1000.0;
}
BENCHMARK(BM_DrivetrainAndControllerStep)
    ->Unit(benchmark::kNanosecond)
    ->Repetitions(9)
    ->ComputeStatistics("worst", Worst)
    ->DisplayAggregatesOnly(true);

void BM_ControllerFrame(benchmark::State& state) {
    Truck t;
    for (auto _ : state) t.ControllerFrame();
}
BENCHMARK(BM_ControllerFrame)->Unit(benchmark::kNanosecond)->Repetitions(9)->ComputeStatistics("worst", Worst)->DisplayAggregatesOnly(true);

// The catalogue's aerial ladder from its template on a wide floor, assembled as a spawn does,
// at 0.6 throttle; every 500 steps it is put back at the start (outside the timing).
class BenchPanel : public PlayerInput {
public:
    void GetInput(float& t, float& b, float& s, float& h) override {
        t = 0.6f;
        b = s = h = 0.0f;
    }
};

struct TemplateTruck {
    SceneObject* truck = nullptr;
    VehicleInputManager* vim = nullptr;

    explicit TemplateTruck(bool pedals) {
        Engine::Reset();
        GameDataProperties::SetContentFolder(HYDRANT_SOURCE_CONTENT);
        GameDataTemplate::Register();
        auto* catalogue = Instantiate(*Template::Find(GameDataTemplate::templateName))->GetComponent<GameDataProperties>();
        VehicleProperties* vp = catalogue ? catalogue->GetVehicle(4) : nullptr;
        if (!vp || !vp->Prefab) return;
        auto* floor = SceneObject::Create("Floor")->AddComponent<BoxCollider>();
        floor->SetSize({400, 1, 400});
        floor->SetCenter({0, -0.5f, 0});
        truck = Instantiate(*vp->Prefab, Vector3(0, 0.05f, -150), Quaternion::identity);
        vim = truck->GetComponent<VehicleInputManager>();
        vim->Initialize(*vp, SceneObject::Create("Panel")->AddComponent<BenchPanel>(), 1, 0);
        if (pedals) AddPedals(*truck->GetComponent<CarPhysics>())->throttle = 0.6f;
        for (int i = 0; i < 300; ++i) Engine::Frame(Time::fixedDeltaTime);
    }
    ~TemplateTruck() {
        Engine::Reset();
        AchievementManager::ResetInstance();
    }
    void Run(benchmark::State& state) {
        if (!truck) {
            state.SkipWithError("the aerial ladder's template does not load");
            return;
        }
        int n = 0;
        for (auto _ : state) {
            Engine::Frame(Time::fixedDeltaTime);
            if (++n % 500 == 0) {
                state.PauseTiming();
                truck->GetComponent<Rigidbody>()->SetPosition(Vector3(0, 0.05f, -150));
                truck->transform().SetPosition(Vector3(0, 0.05f, -150));
                vim->ResetDistancePosition();
                state.ResumeTiming();
            }
        }
        state.counters["kmh"] = vim->GetDrivetrain().FakeVeloKmh();
    }
};

void BM_TemplateTruckOnPedals(benchmark::State& state) {
    TemplateTruck t(true);
    t.Run(state);
}
BENCHMARK(BM_TemplateTruckOnPedals)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ComputeStatistics("worst", Worst)->DisplayAggregatesOnly(true);

void BM_TemplateTruckWithController(benchmark::State& state) {
    TemplateTruck t(false);
    t.Run(state);
}
BENCHMARK(BM_TemplateTruckWithController)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ComputeStatistics("worst", Worst)
    ->DisplayAggregatesOnly(true);

}  // namespace
