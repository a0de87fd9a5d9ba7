// The world manager on the city map: loading the map with its sub-level (read, parse, merge into
// records) beside nlohmann-json's document parse of the same files, the streaming cost of one
// frame while a tracked point drives through the city at 20 m/s with every live cell's step, and
// making one road cell from its template beside laying the cell out anew for it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/BenchSupport.h"
#include "app/TourDriver.h"
#include "app/TourGameManager.h"
#include "content/cells/CellTemplateBuilder.h"
#include "content/cells/CityCells.h"
#include "content/maps/CityWorld.h"
#include "core/GameDataProperties.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "world/VXCell.h"
#include "world/VXManager.h"
#include "world/VXPlayer.h"

namespace {

constexpr const char* kMap = "VXCity.json";
constexpr const char* kSpawn = "-172_-138";

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool failed = false;

// A benchmark that cannot run on the city fails the program, never measures something else.
void Fail(benchmark::State& state, const char* why) {
    failed = true;
    state.SkipWithError(why);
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
            Fail(state, "the city map does not load");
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

// Frame times of a drive through the city at 20 m/s with every live cell's step: distance
// checks, neighbour requests and releases, prop placement and culling, the tracker, and the
// origin following the point. The drive runs for two minutes first so that the pools hold what
// the streets need; then every frame is timed on its own. Counters: mean, median, 99th
// percentile and worst of all frames, the worst of the frames that made a cell live and of
// those that moved the origin and the two after them (the physics steps move every live
// collider and pair them again), and of all the others. Frames are timed in this
// thread's processor time: on a shared machine the wall clock's worst frame is the scheduler's.
// props_per_frame 0 is the reference: every prop placed in the frame its cell becomes live.
void StreamingDrive(benchmark::State& state) {
    Engine::Reset();
    Random::InitState(1);
    GameDataProperties::SetContentFolder(Content());
    VXManager* m = MakeCity();
    m->PropsPerFrame = static_cast<int>(state.range(0));
    if (!m->LoadWorld(kMap) || (m->InitializeSpawn(kSpawn, VXNone), !m->SpawnWaypoint())) {
        Fail(state, "the city map does not load");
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
    for (int i = 0; i < 60 * 120; ++i) frame();

    // Every frame; those that made a cell live; that moved the origin; that did not.
    std::vector<double> us, spawnUs, shiftUs, steadyUs;
    us.reserve(static_cast<std::size_t>(state.max_iterations));
    std::vector<const VXCell*> live;
    auto madeLive = [&] {
        bool made = false;
        std::vector<const VXCell*> now;
        for (const Ref<VXCell>& c : m->VisibleCells()) {
            now.push_back(c.get());
            made = made || std::find(live.begin(), live.end(), c.get()) == live.end();
        }
        live = std::move(now);
        return made;
    };
    madeLive();
    const float start = driver->Distance();
    int sinceShift = 99;  // the next physics step moves the shifted colliders, the one after re-pairs them
    for (auto _ : state) {
        const int ox = m->WorldX(), oy = m->WorldY();
        const double t0 = ThreadSeconds();
        frame();
        const double s = ThreadSeconds() - t0;
        state.SetIterationTime(s);
        us.push_back(s * 1e6);
        if (madeLive()) spawnUs.push_back(s * 1e6);
        sinceShift = ox != m->WorldX() || oy != m->WorldY() ? 0 : sinceShift + 1;
        (sinceShift <= 2 ? shiftUs : steadyUs).push_back(s * 1e6);
    }
    std::vector<double> sorted = us;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double v : us) sum += v;
    const std::size_t n = sorted.size();
    state.counters["mean_us"] = n ? sum / static_cast<double>(n) : 0;
    state.counters["median_us"] = n ? sorted[n / 2] : 0;
    state.counters["p99_us"] = n ? sorted[std::min(n - 1, n * 99 / 100)] : 0;
    state.counters["worst_us"] = n ? sorted.back() : 0;
    state.counters["spawns"] = static_cast<double>(spawnUs.size());
    auto worst = [](const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); };
    state.counters["spawn_worst_us"] = worst(spawnUs);
    state.counters["shifts"] = static_cast<double>(shiftUs.size());
    state.counters["shift_worst_us"] = worst(shiftUs);
    state.counters["unshifted_worst_us"] = worst(steadyUs);
    state.counters["live"] = static_cast<double>(m->VisibleCells().size());
    state.counters["m/frame"] = (driver->Distance() - start) / static_cast<double>(state.iterations());
    Engine::Reset();
}
BENCHMARK(StreamingDrive)
    ->ArgName("props_per_frame")
    ->Arg(0)
    ->Arg(4)
    ->Iterations(60 * 600)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Making one cell from its template under the streamed world, as the manager does when the pool
// has no spare: the template builds from the layout it wrote on first use. The reference lays the
// same cell out anew for every instance (curves, names, meshes), as each one did before. Each
// instance is destroyed untimed; counters: median and worst in this thread's processor time.
void CellInstantiate(benchmark::State& state) {
    Engine::Reset();
    Random::InitState(1);
    const CellPlan* plan = CityCells::FindPlan(static_cast<int>(state.range(0)));
    if (!plan) {
        Fail(state, "no such cell template");
        return;
    }
    const bool anew = state.range(1) != 0;
    const Template layout(plan->name, [plan](SceneObject& root) { CellTemplateBuilder::Build(root, *plan); });
    const Template& source = anew ? layout : *CityCells::Find(plan->id);
    Transform& world = SceneObject::Create("World")->transform();
    const float dt = 1.0f / 60.0f;
    SceneObject::Destroy(Instantiate(source, &world));  // the template's layout is written here
    Engine::Frame(dt);
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        const double t0 = ThreadSeconds();
        SceneObject* made = Instantiate(source, &world);
        const double s = ThreadSeconds() - t0;
        state.SetIterationTime(s);
        us.push_back(s * 1e6);
        SceneObject::Destroy(made);
        Engine::Frame(dt);
    }
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us.empty() ? 0 : us[us.size() / 2];
    state.counters["worst_us"] = us.empty() ? 0 : us.back();
    state.SetLabel(plan->name + (anew ? " laid out anew" : " from its template"));
    Engine::Reset();
}
BENCHMARK(CellInstantiate)
    ->ArgNames({"template", "anew"})
    ->ArgsProduct({{CityCells::StraightNS + CityCells::TwoLane, CityCells::Roundabout + CityCells::TwoLane,
                    CityCells::CrossroadsLights + CityCells::TwoLane},
                   {0, 1}})
    ->Iterations(500)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (const char* file : {kMap, "VXCityHarbour.json"}) {
        const std::filesystem::path path = Content() / "maps" / file;
        if (!std::filesystem::is_regular_file(path)) {
            std::fprintf(stderr, "bench_world: no city map file %s (set HYDRANT_CONTENT to the content folder)\n",
                         path.string().c_str());
            return 1;
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return failed ? 1 : 0;
}
