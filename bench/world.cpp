// The world manager on the city map: loading the map with its sub-level (read, parse, merge into
// records) beside nlohmann-json's document parse of the same files, and the streaming cost of
// one frame while a tracked point drives through the city at 20 m/s with every live cell's step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/TourDriver.h"
#include "app/TourGameManager.h"
#include "content/maps/CityWorld.h"
#include "core/GameDataProperties.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "world/VXCell.h"
#include "world/VXManager.h"
#include "world/VXPlayer.h"

#ifndef HYDRANT_SOURCE_CONTENT
#define HYDRANT_SOURCE_CONTENT "content"
#endif

namespace {

constexpr const char* kMap = "VXCity.json";
constexpr const char* kSpawn = "-172_-138";

std::filesystem::path Content() {
    const char* env = std::getenv("HYDRANT_CONTENT");
    return env && *env ? std::filesystem::path(env) : std::filesystem::path(HYDRANT_SOURCE_CONTENT);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

VXManager* MakeCity() {
    Log::SetLevel(LogLevel::Warning);
    VXManager::SetMapFolder(Content() / "maps");
    return CityWorld::CreateManager();
}

void BM_LoadCityMap(benchmark::State& state) {
    Engine::Reset();
    VXManager* m = MakeCity();
    std::size_t bytes = 0;
    for (auto _ : state) {
        m->ClearWorld();
        if (!m->LoadWorld(kMap)) {
            state.SkipWithError("the city map does not load");
            break;
        }
        benchmark::DoNotOptimize(m->Cells().size());
    }
    bytes = ReadFile(Content() / "maps" / kMap).size() + ReadFile(Content() / "maps" / "VXCityHarbour.json").size();
    state.counters["cells"] = static_cast<double>(m->Cells().size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    Engine::Reset();
}
BENCHMARK(BM_LoadCityMap)->Unit(benchmark::kMillisecond);

// The same files read and parsed into nlohmann-json's own document, nothing more.
void BM_NlohmannDomCityMap(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string map = ReadFile(Content() / "maps" / kMap);
        const std::string sub = ReadFile(Content() / "maps" / "VXCityHarbour.json");
        nlohmann::json a = nlohmann::json::parse(map);
        nlohmann::json b = nlohmann::json::parse(sub);
        benchmark::DoNotOptimize(a.size() + b.size());
        bytes = map.size() + sub.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_NlohmannDomCityMap)->Unit(benchmark::kMillisecond);

// One frame of a drive: every live cell's distance checks, neighbour requests and releases, prop
// culling, the tracker, and the origin following the point. The drive runs for a while first so
// that the pools hold what the streets need.
void BM_StreamingFrame(benchmark::State& state) {
    Engine::Reset();
    Random::InitState(1);
    GameDataProperties::SetContentFolder(Content());
    VXManager* m = MakeCity();
    if (!m->LoadWorld(kMap) || (m->InitializeSpawn(kSpawn, VXNone), !m->SpawnWaypoint())) {
        state.SkipWithError("the city map does not load");
        return;
    }
    auto* gm = SceneObject::Create("GameManager")->AddComponent<TourGameManager>();
    SceneObject* car = SceneObject::Create("TourCar");
    auto* driver = car->AddComponent<TourDriver>();
    driver->Begin(m->SpawnWaypoint());
    gm->driver = driver;
    m->InitializePlayer(car->AddComponent<VXPlayer>());

    const float dt = 1.0f / 60.0f;
    auto frame = [&] {
        Engine::Frame(dt);
        const Vector3 p = car->transform().position();
        if (std::fabs(p.x) > 3 * VXCell::kSize || std::fabs(p.z) > 3 * VXCell::kSize) {
            const int y = m->WorldY() + static_cast<int>(std::lround(p.x / VXCell::kSize));
            const int x = m->WorldX() + static_cast<int>(std::lround(p.z / VXCell::kSize));
            car->transform().SetPosition(p + m->SetWorldOrigin(x, y));
        }
    };
    for (int i = 0; i < 60 * 120; ++i) frame();  // two minutes of driving to fill the pools
    const float start = driver->Distance();
    for (auto _ : state) frame();
    state.counters["live"] = static_cast<double>(m->VisibleCells().size());
    state.counters["m/frame"] = (driver->Distance() - start) / static_cast<double>(state.iterations());
    Engine::Reset();
}
BENCHMARK(BM_StreamingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
