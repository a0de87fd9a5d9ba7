// The minimap of the city: the whole build (every cell made live under the map camera, one a
// frame, its picture copied into its tile, each tile encoded and written) beside the same
// renders and copies done by hand with the tiles encoded by libturbojpeg alone; a start with
// every tile in the cache; the first frame of the view, which decodes the tiles it shows; and
// the view's step per frame while the player drives across the map, beside a plain loop that
// slides the same tile elements. Each runs in repetitions: the aggregates give the median and
// the worst repetition ("worst").
#include <benchmark/benchmark.h>

#include <turbojpeg.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "content/maps/CityMinimap.h"
#include "content/maps/CityWorld.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/AppStorage.h"
#include "world/VXCell.h"
#include "world/VXCellKey.h"
#include "world/VXManager.h"
#include "world/VXMinimap.h"
#include "world/VXPlayer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kMap = "VXCity.json";
constexpr float kDt = 1.0f / 60.0f;

bool failed = false;

// A benchmark that cannot run on the city fails the program, never measures something else.
void Fail(benchmark::State& state, const char* why) {
    failed = true;
    state.SkipWithError(why);
}

// A storage folder of the benchmark's own, emptied when asked.
struct Storage {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "hydrant-bench-minimap";
    Storage() { Empty(); }
    ~Storage() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    void Empty() const {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        std::filesystem::create_directories(folder, ec);
        AppStorage::SetFolder(folder);
    }
};

// The city loaded and its minimap set up, not yet begun.
VXMinimap* MakeCity() {
    Engine::Reset();
    Log::SetLevel(LogLevel::Warning);
    VXManager::SetMapFolder(Content() / "maps");
    VXManager* m = CityWorld::CreateManager();
    if (!m->LoadWorld(kMap)) return nullptr;
    return CityMinimap::Create({320, 180}, 200, CityMinimap::CreateSun());
}

// Frames until the minimap is ready; seconds taken.
double Build(VXMinimap& mm) {
    const auto t0 = Clock::now();
    while (!mm.IsReady()) Engine::Frame(kDt);
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The city with its minimap built (drawn, or from the cache); none after failing the state.
VXMinimap* BuiltCity(benchmark::State& state) {
    VXMinimap* mm = MakeCity();
    if (!mm) {
        Fail(state, "the city map does not load");
        return nullptr;
    }
    Build(*mm);
    return mm;
}

void MinimapBuild(benchmark::State& state) {
    Storage storage;
    std::size_t tiles = 0, cells = 0;
    for (auto _ : state) {
        state.PauseTiming();
        storage.Empty();
        VXMinimap* mm = MakeCity();
        if (!mm) {
            Fail(state, "the city map does not load");
            break;
        }
        state.ResumeTiming();
        Build(*mm);
        state.PauseTiming();
        tiles = mm->MinimapCells().size();
        cells = VXManager::Instance()->Cells().size();
        Engine::Reset();
        state.ResumeTiming();
    }
    state.counters["tiles"] = static_cast<double>(tiles);
    state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(MinimapBuild)->Iterations(1)->Repetitions(5)->ComputeStatistics("worst", Worst)->Unit(benchmark::kMillisecond);

// The reference: the same cells placed under the same camera and rendered on demand, each
// picture copied into its tile, and every tile encoded by libturbojpeg with nothing around it
// (no frames, no files). Counters: the two parts' shares.
void RenderAndEncodeSeparately(benchmark::State& state) {
    Storage storage;
    double renderS = 0, encodeS = 0;
    std::size_t tiles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        VXMinimap* mm = MakeCity();
        if (!mm) {
            Fail(state, "the city map does not load");
            break;
        }
        VXManager* m = VXManager::Instance();
        Camera& cam = *mm->_cam;
        // The bounds and tiles as the build finds them.
        int minx = 1 << 30, maxx = -(1 << 30), miny = 1 << 30;
        std::vector<VXCellKey::XY> keys;
        for (const auto& e : m->Cells()) {
            const VXCellKey::XY xy = *VXCellKey::Parse(e.first);
            keys.push_back(xy);
            minx = std::min(minx, xy.x);
            maxx = std::max(maxx, xy.x);
            miny = std::min(miny, xy.y);
        }
        std::sort(keys.begin(), keys.end(), [&](const VXCellKey::XY& a, const VXCellKey::XY& b) {
            const int ta = (maxx - a.x) / 8 * 1000 + (a.y - miny) / 8, tb = (maxx - b.x) / 8 * 1000 + (b.y - miny) / 8;
            return ta < tb;
        });
        std::vector<std::shared_ptr<Texture2D>> canvases;
        tjhandle tj = tjInitCompress();
        state.ResumeTiming();

        const auto t0 = Clock::now();
        int lastTile = -1;
        for (const VXCellKey::XY& xy : keys) {
            const int tile = (maxx - xy.x) / 8 * 1000 + (xy.y - miny) / 8;
            if (tile != lastTile) {
                canvases.push_back(Texture2D::Create(512, 512, TextureFormat::RGB24));
                lastTile = tile;
            }
            VXCell* cell = m->GetCell(xy.x, xy.y, 0, -1, VXEast, nullptr);
            cam.transform().SetParent(&cell->transform(), true);
            cam.transform().SetLocalPosition({0, 100, 0});
            RenderSystem::RenderCamera(cam);
            RenderTexture::active = cam.targetTexture;
            canvases.back()->ReadPixels({0, 0, 64, 64}, 64 * ((maxx - xy.x) % 8), 64 * ((xy.y - miny) % 8));
            RenderTexture::active = nullptr;
            cam.transform().SetParent(nullptr, true);
            m->ReleaseCell(cell);
        }
        const auto t1 = Clock::now();
        std::vector<unsigned char> rgb(512 * 512 * 3);
        for (const auto& c : canvases) {
            const Image& img = c->stagedImage();
            for (int y = 0; y < 512; ++y)
                for (int x = 0; x < 512; ++x) {
                    const Color32 p = img.GetPixel(x, 511 - y);
                    unsigned char* o = &rgb[(static_cast<std::size_t>(y) * 512 + x) * 3];
                    o[0] = p.r;
                    o[1] = p.g;
                    o[2] = p.b;
                }
            unsigned char* out = nullptr;
            unsigned long size = 0;
            tjCompress2(tj, rgb.data(), 512, 0, 512, TJPF_RGB, &out, &size, TJSAMP_420, 75, 0);
            benchmark::DoNotOptimize(size);
            tjFree(out);
        }
        const auto t2 = Clock::now();
        renderS = std::chrono::duration<double>(t1 - t0).count();
        encodeS = std::chrono::duration<double>(t2 - t1).count();
        state.PauseTiming();
        tiles = canvases.size();
        tjDestroy(tj);
        Engine::Reset();
        state.ResumeTiming();
    }
    state.counters["tiles"] = static_cast<double>(tiles);
    state.counters["render_ms"] = renderS * 1e3;
    state.counters["encode_ms"] = encodeS * 1e3;
}
BENCHMARK(RenderAndEncodeSeparately)
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("worst", Worst)
    ->Unit(benchmark::kMillisecond);

// A start with every tile in the cache: from the minimap's first frame to ready (the folder
// listed, every tile's name found, the elements made).
void MinimapCachedStart(benchmark::State& state) {
    Storage storage;
    if (!BuiltCity(state)) return;
    for (auto _ : state) {
        state.PauseTiming();
        VXMinimap* mm = MakeCity();
        state.ResumeTiming();
        const double s = Build(*mm);
        benchmark::DoNotOptimize(s);
        state.PauseTiming();
        if (mm->MinimapCells().empty()) Fail(state, "no tiles");
        Engine::Reset();
        state.ResumeTiming();
    }
}
BENCHMARK(MinimapCachedStart)->Iterations(5)->Repetitions(5)->ComputeStatistics("worst", Worst)->Unit(benchmark::kMillisecond);

// The built minimap shown around a player at the spawn's place; the player tracker's object.
SceneObject* ShowAtSpawn(VXMinimap& mm) {
    SceneObject* truck = SceneObject::Create("Truck");
    truck->AddComponent<VXPlayer>();
    // The world as the spawn leaves it: the origin at the spawn cell, reported to the minimap.
    const VXCellKey::XY spawn = *VXCellKey::Parse(VXManager::Instance()->DefaultSpawn());
    mm.SetMapShift(Vector3(-spawn.y * VXCell::kSize, 0, -spawn.x * VXCell::kSize));
    mm.Show(true);
    return truck;
}

// The first frame of the view: the tiles in the panel decoded from their files.
void MinimapViewFirstFrame(benchmark::State& state) {
    Storage storage;
    int loaded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        VXMinimap* mm = BuiltCity(state);
        if (!mm) break;
        ShowAtSpawn(*mm);
        state.ResumeTiming();
        mm->Update();
        state.PauseTiming();
        loaded = mm->LoadedTiles();
        Engine::Reset();
        state.ResumeTiming();
    }
    state.counters["tiles_loaded"] = loaded;
}
BENCHMARK(MinimapViewFirstFrame)
    ->Iterations(5)
    ->Repetitions(5)
    ->ComputeStatistics("worst", Worst)
    ->Unit(benchmark::kMillisecond);

// The view's step per frame while the player drives at 20 m/s along grid x across the city and
// turns slowly: sliding and turning the tiles, the visibility tests, and the tiles loaded and
// dropped as they come and go. slide_only 1 is the reference: the same tile elements moved by
// the same offsets in a plain loop, without the visibility tests or any loading.
void MinimapViewStep(benchmark::State& state) {
    Storage storage;
    VXMinimap* mm = BuiltCity(state);
    if (!mm) return;
    SceneObject* truck = ShowAtSpawn(*mm);
    mm->Update();
    const bool slideOnly = state.range(0) != 0;
    std::vector<double> us;
    int step = 0, mostLoaded = 0;
    for (auto _ : state) {
        ++step;
        truck->transform().SetPosition({0, 0, -20.0f * kDt * static_cast<float>(step % 20000)});
        truck->transform().SetEulerAngles({0, static_cast<float>(step % 3600) * 0.1f, 0});
        const auto t0 = Clock::now();
        if (slideOnly) {
            const Vector3 p = truck->transform().position() - mm->GetMapShift();
            const Vector3 offset(p.z * 64 / VXCell::kSize, -p.x * 64 / VXCell::kSize, 0);
            for (const VXMinimapCellData& c : mm->MinimapCells()) c.MinimapCell->SetLocalPosition(c.BasePos + offset);
            mm->MinimapParent->SetLocalEulerAngles({0, 0, truck->transform().localEulerAngles().y - 90});
        } else {
            mm->Update();
        }
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        us.push_back(s * 1e6);
        mostLoaded = std::max(mostLoaded, mm->LoadedTiles());
    }
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us.empty() ? 0 : us[us.size() / 2];
    state.counters["worst_us"] = us.empty() ? 0 : us.back();
    state.counters["tiles"] = static_cast<double>(mm->MinimapCells().size());
    state.counters["most_loaded"] = mostLoaded;
    Engine::Reset();
}
BENCHMARK(MinimapViewStep)
    ->ArgName("slide_only")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(6000)
    ->Repetitions(3)
    ->ComputeStatistics("worst", Worst)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!std::filesystem::is_regular_file(Content() / "maps" / kMap)) {
        std::fprintf(stderr, "bench_minimap: no city map in %s (set HYDRANT_CONTENT to the content folder)\n",
                     (Content() / "maps").string().c_str());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return failed ? 1 : 0;
}
