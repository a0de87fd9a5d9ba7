// The software renderer at 1280 x 720 at street level in the city (the streamed cells around the
// fire station, lit, with fog), drawn on one thread beside two and four threads drawing screen
// tiles in parallel (the same picture, bit for bit: the set-up checks it); and presenting one
// such frame in a window (SDL's offscreen driver): its upload alone (the window takes the
// image's pixels as they are and draws the texture upside down, so nothing is converted), and
// the whole present, beside rendering it. Run with --benchmark_repetitions=10 for the median and
// the worst run ("max"); HYDRANT_BENCH_SHOT=file.png writes the picture drawn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "content/maps/CityWorld.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Png.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/window/Window.h"
#include "world/TrafficWaypoint.h"
#include "world/VXManager.h"
#include "world/VXPlayer.h"

namespace {
constexpr int kWidth = 1280, kHeight = 720;

double Max(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

// The city streamed around its spawn and a camera at a driver's eye on the road there, once.
Camera* Street() {
    static Camera* camera = [] {
        Log::SetLevel(LogLevel::Warning);
        Engine::Reset();
        Screen::SetResolution(kWidth, kHeight);
        VXManager::SetMapFolder(Content() / "maps");
        VXManager* m = CityWorld::CreateManager();
        if (!m->LoadWorld("VXCity.json")) return static_cast<Camera*>(nullptr);
        m->InitializeSpawn(m->DefaultSpawn(), VXNone);
        TrafficWaypoint* start = m->SpawnWaypoint();
        if (!start) return static_cast<Camera*>(nullptr);
        SceneObject* car = SceneObject::Create("Car");
        car->transform().SetPositionAndRotation(start->Transf().position(), start->Transf().rotation());
        m->InitializePlayer(car->AddComponent<VXPlayer>());
        for (int i = 0; i < 120; ++i) Engine::Frame(1.0f / 60);  // the cells around stream in

        SceneObject* sun = SceneObject::Create("Sun");
        sun->transform().SetEulerAngles({50, 30, 0});
        sun->AddComponent<Light>()->type = LightType::Directional;
        RenderSettings::fog = true;
        RenderSettings::fogMode = FogMode::Linear;
        RenderSettings::fogStartDistance = 60;
        RenderSettings::fogEndDistance = 300;
        SceneObject* eye = SceneObject::Create("Eye");
        eye->transform().SetPositionAndRotation(car->transform().position() + Vector3(0, 2.2f, 0),
                                                car->transform().rotation());
        auto* cam = eye->AddComponent<Camera>();
        cam->fieldOfView = 60;
        cam->nearClipPlane = 0.3f;
        cam->farClipPlane = 300;
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color(0.55f, 0.7f, 0.9f);
        return cam;
    }();
    return camera;
}

const Image& Reference() {
    static Image image = [] {
        Image target(kWidth, kHeight);
        Rasterizer r;
        if (Camera* cam = Street()) r.Render(*cam, target);
        if (const char* shot = std::getenv("HYDRANT_BENCH_SHOT")) Png::WriteFile(shot, target, false);
        return target;
    }();
    return image;
}

void RenderStreet(benchmark::State& state) {
    Camera* cam = Street();
    if (!cam) {
        state.SkipWithError("the city does not load");
        return;
    }
    Rasterizer r;
    r.threads = static_cast<int>(state.range(0));
    Image target(kWidth, kHeight);
    r.Render(*cam, target);
    if (!(target == Reference())) {
        state.SkipWithError("the tiled picture differs from the single-threaded one");
        return;
    }
    for (auto _ : state) {
        r.Render(*cam, target);
        benchmark::DoNotOptimize(target.pixels());
    }
    state.counters["renderers"] = static_cast<double>(r.stats().renderers);
    state.counters["submitted"] = static_cast<double>(r.stats().triangles);
    state.counters["triangles"] = static_cast<double>(r.stats().rasterized);
    state.counters["pixels"] = static_cast<double>(r.stats().pixels);
}

// The window on SDL's own choice of renderer (0), or on its software renderer (1).
bool OpenWindow(int software) {
    static int open = -1;
    if (Window::IsOpen() && open == software) return true;
    Window::Close();
    open = software;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (software)
        setenv("SDL_RENDER_DRIVER", "software", 1);
    else
        unsetenv("SDL_RENDER_DRIVER");
    WindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    std::string error;
    return Window::Open(settings, error);
}

// The upload (what presenting adds to every frame on the CPU before the draw).
void UploadFrame(benchmark::State& state) {
    const Image& frame = Reference();
    if (!OpenWindow(static_cast<int>(state.range(0))) || frame.empty()) {
        state.SkipWithError("no window");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(Window::Upload(frame));
}

// The whole present: upload, draw stretched to the window, present.
void PresentFrame(benchmark::State& state) {
    const Image& frame = Reference();
    if (!OpenWindow(static_cast<int>(state.range(0))) || frame.empty()) {
        state.SkipWithError("no window");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(Window::Present(frame));
}
}  // namespace

BENCHMARK(RenderStreet)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->ArgName("threads")
    ->ComputeStatistics("max", Max)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(UploadFrame)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("software")
    ->ComputeStatistics("max", Max)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PresentFrame)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("software")
    ->ComputeStatistics("max", Max)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
