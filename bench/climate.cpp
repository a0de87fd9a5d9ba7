// The climate's cost beside the world's: the streaming frame of a drive through the city (the
// reference), the climate's one-second tick (lighting blend, the rain blend into it, sun, fog,
// sky, night set and the rain particles' rate) and the windscreen rain's frame (blade, sound
// fade, drop layers, overlay properties), all in one run on the same city. The last benchmark
// gives their share: tick / 60 + windscreen frame, over the streaming frame, by mean. The
// rainy city's whole frame is given too (rainy_frame_mean_us): it adds the rain particles' step.
// Every call is timed on its own in this thread's processor time; counters give the mean,
// median and worst.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#include "bench/BenchSupport.h"
#include "app/TourDriver.h"
#include "app/TourGameManager.h"
#include "content/climate/CityClimate.h"
#include "content/maps/CityWorld.h"
#include "core/GameDataProperties.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "world/Rain.h"
#include "world/VXCell.h"
#include "world/VXClimate.h"
#include "world/VXManager.h"
#include "world/VXPlayer.h"

namespace {

constexpr const char* kSpawn = "-172_-138";
constexpr float kDt = 1.0f / 60.0f;

bool failed = false;

struct Figures {
    double mean = 0, median = 0, worst = 0;
};
Figures streaming, tick, windscreen;

Figures Report(benchmark::State& state, std::vector<double> us) {
    Figures f;
    std::sort(us.begin(), us.end());
    for (double v : us) f.mean += v;
    if (!us.empty()) {
        f.mean /= static_cast<double>(us.size());
        f.median = us[us.size() / 2];
        f.worst = us.back();
    }
    state.counters["mean_us"] = f.mean;
    state.counters["median_us"] = f.median;
    state.counters["worst_us"] = f.worst;
    return f;
}

// The city with the tour's driving point, its climate (at dusk, raining: the heaviest tick,
// with the weather blend and the particles' rate) and the truck's windscreen rain. Two minutes
// of driving first, so the pools hold what the streets need and the rain is at full strength.
struct City {
    VXManager* m = nullptr;
    SceneObject* car = nullptr;
    VXClimate* climate = nullptr;
    Rain* rain = nullptr;

    bool Make(bool withClimate) {
        Engine::Reset();
        Random::InitState(1);
        Log::SetLevel(LogLevel::Warning);
        GameDataProperties::SetContentFolder(Content());
        VXManager::SetMapFolder(Content() / "maps");
        Light* sun = SceneObject::Create("Sun")->AddComponent<Light>();
        sun->type = LightType::Directional;
        Camera* cam = SceneObject::Create("Camera")->AddComponent<Camera>();
        if (withClimate) climate = CityClimate::Create(sun, cam, 0.74f);
        m = CityWorld::CreateManager();
        if (!m->LoadWorld("VXCity.json") || (m->InitializeSpawn(kSpawn, VXNone), !m->SpawnWaypoint())) return false;
        auto* gm = SceneObject::Create("GameManager")->AddComponent<TourGameManager>();
        car = SceneObject::Create("TourCar");
        auto* driver = car->AddComponent<TourDriver>();
        driver->Begin(m->SpawnWaypoint());
        gm->driver = driver;
        m->InitializePlayer(car->AddComponent<VXPlayer>());
        if (withClimate) {
            CityClimate::CreateEffects(&car->transform());
            rain = CityClimate::CreateWindscreenRain(car->transform(), Content())->GetComponent<Rain>();
            climate->CanRain = false;
        }
        Frame();
        if (withClimate) {
            climate->SwitchRain();
            rain->SetRaining(true, true);
            rain->SwitchWipers();
        }
        for (int i = 0; i < 60 * 120; ++i) Frame();
        return true;
    }
    void Frame() {
        Engine::Frame(kDt);
        const Vector3 p = car->transform().position();
        if (std::fabs(p.x) > 3 * VXCell::kSize || std::fabs(p.z) > 3 * VXCell::kSize) {
            const int y = m->WorldY() + static_cast<int>(std::lround(p.x / VXCell::kSize));
            const int x = m->WorldX() + static_cast<int>(std::lround(p.z / VXCell::kSize));
            car->transform().SetPosition(p + m->SetWorldOrigin(x, y));
        }
    }
};

// The reference: the world's frame without a climate.
void StreamingFrame(benchmark::State& state) {
    City city;
    if (!city.Make(false)) {
        failed = true;
        state.SkipWithError("the city map does not load");
        return;
    }
    std::vector<double> us;
    for (auto _ : state) {
        const double t0 = ThreadSeconds();
        city.Frame();
        const double s = ThreadSeconds() - t0;
        state.SetIterationTime(s);
        us.push_back(s * 1e6);
    }
    streaming = Report(state, us);
    Engine::Reset();
}
BENCHMARK(StreamingFrame)->Iterations(60 * 300)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The tick and the windscreen's frame, in the same city, between its frames.
void ClimateTickAndWindscreenFrame(benchmark::State& state) {
    City city;
    if (!city.Make(true)) {
        failed = true;
        state.SkipWithError("the city map does not load");
        return;
    }
    std::vector<double> tickUs, rainUs;
    double frames = 0;
    int frame = 0;
    for (auto _ : state) {
        double t0 = ThreadSeconds();
        city.Frame();  // with the rain's particles falling around the truck
        frames += ThreadSeconds() - t0;
        t0 = ThreadSeconds();
        city.rain->Update();
        double s = ThreadSeconds() - t0;
        rainUs.push_back(s * 1e6);
        double total = s;
        if (++frame % 60 == 0) {
            t0 = ThreadSeconds();
            city.climate->OnTime();
            s = ThreadSeconds() - t0;
            tickUs.push_back(s * 1e6);
            total += s;
        }
        state.SetIterationTime(total);
    }
    {
        std::vector<double> sorted = tickUs;
        tick = Report(state, sorted);
        state.counters["tick_mean_us"] = tick.mean;
        state.counters["tick_median_us"] = tick.median;
        state.counters["tick_worst_us"] = tick.worst;
    }
    windscreen = Report(state, rainUs);
    state.counters["ticks"] = static_cast<double>(tickUs.size());
    state.counters["rainy_frame_mean_us"] = 1e6 * frames / static_cast<double>(state.iterations());
    state.counters["raining"] = city.climate->Precipitation() && city.rain->FillIndex() == 2 ? 1 : 0;
    Engine::Reset();
}
BENCHMARK(ClimateTickAndWindscreenFrame)->Iterations(60 * 300)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Per frame: a sixtieth of a tick and one windscreen frame, over the streaming frame.
void ShareOfTheStreamingFrame(benchmark::State& state) {
    double sum = 0;
    for (auto _ : state) {
        sum = tick.mean / 60 + windscreen.mean;
        benchmark::DoNotOptimize(sum);
    }
    const double perFrame = tick.mean / 60 + windscreen.mean;
    state.counters["climate_per_frame_us"] = perFrame;
    state.counters["streaming_frame_us"] = streaming.mean;
    state.counters["share_percent"] = streaming.mean > 0 ? 100 * perFrame / streaming.mean : 0;
}
BENCHMARK(ShareOfTheStreamingFrame)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return failed ? 1 : 0;
}
