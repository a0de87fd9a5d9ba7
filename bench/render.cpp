// The software renderer on a city block: a 640 x 360 frame of about 20,000 triangles (boxes
// for buildings and props, a road grid), lit by a sun, with fog, seen from street level by the
// chase camera and from above by the minimap camera. Reports the time of a frame on one core
// (median and worst of the repetitions) and the triangles of the scene, those the renderers in
// view submit and those drawn (in view, facing the camera, reaching the pixels). The lamp-lit
// case draws the street-level frame with street lamps and a truck's headlamps and beacons on,
// beside the same frame without them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"

namespace {
void Shape(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& mat, Vector3 at, Vector3 scale) {
    SceneObject* o = SceneObject::Create("shape");
    o->transform().SetPosition(at);
    o->transform().SetLocalScale(scale);
    o->AddComponent<MeshFilter>()->sharedMesh = mesh;
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
}

// Returns the number of triangles placed.
int BuildBlock() {
    Random::InitState(7);
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color(0.7f, 0.75f, 0.8f);
    RenderSettings::fogStartDistance = 30;
    RenderSettings::fogEndDistance = 250;
    RenderSettings::ambientLight = Color(0.35f, 0.35f, 0.4f);
    SceneObject* sun = SceneObject::Create("Sun");
    sun->transform().SetRotation(Quaternion::Euler(50, 30, 0));
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;

    const auto box = Mesh::CreateBox();
    const auto ground = Mesh::CreatePlane(1, 1);
    std::shared_ptr<Material> paints[6];
    for (auto& p : paints) {
        p = Material::Create("Standard");
        p->SetColor(Color(Random::Range(0.3f, 0.9f), Random::Range(0.3f, 0.9f), Random::Range(0.3f, 0.9f)));
    }
    const auto asphalt = Material::Create("Standard");
    asphalt->SetColor(Color(0.25f, 0.25f, 0.27f));
    int triangles = 0;
    // 40 x 40 lots of 10 units, a building on each (1,600 boxes), roads between them.
    for (int gx = 0; gx < 40; ++gx)
        for (int gz = 0; gz < 40; ++gz) {
            const float x = (gx - 20) * 10.0f, z = gz * 10.0f;
            const float h = Random::Range(3.0f, 25.0f);
            Shape(box, paints[(gx * 7 + gz) % 6], {x, h * 0.5f, z}, {6, h, 6});
            triangles += 12;
        }
    for (int i = 0; i < 40; ++i) {
        Shape(ground, asphalt, {(i - 20) * 10.0f + 5, 0, 200}, {3, 1, 400});
        Shape(ground, asphalt, {0, 0.01f, i * 10.0f + 5}, {400, 1, 3});
        triangles += 4;
    }
    for (int i = 0; i < 200; ++i) {  // lamp posts and bins along the roads
        Shape(box, paints[i % 6], {Random::Range(-200.0f, 200.0f), 1, Random::Range(0.0f, 400.0f)}, {0.3f, 2, 0.3f});
        triangles += 12;
    }
    return triangles;
}

Camera* MakeCamera(bool topDown) {
    SceneObject* o = SceneObject::Create("Camera");
    auto* cam = o->AddComponent<Camera>();
    if (topDown) {
        o->transform().SetPosition({0, 100, 60});
        o->transform().SetRotation(Quaternion::Euler(90, 0, 0));
        cam->orthographic = true;
        cam->orthographicSize = 54;
    } else {
        o->transform().SetPosition({5, 6, -10});
        o->transform().SetRotation(Quaternion::Euler(8, 20, 0));
        cam->farClipPlane = 400;
    }
    cam->targetTexture = RenderTexture::Create(640, 360);
    cam->SetEnabled(false);
    return cam;
}

// The last frame's figures beside the scene's triangles.
void Report(benchmark::State& state, int triangles) {
    const auto& stats = RenderSystem::lastStats();
    state.counters["scene_tris"] = triangles;
    state.counters["submitted_tris"] = static_cast<double>(stats.triangles);
    state.counters["drawn_tris"] = static_cast<double>(stats.drawn);
    state.counters["pixels"] = static_cast<double>(stats.pixels);
}

void RenderCityBlock(benchmark::State& state) {
    Engine::Reset();
    const int triangles = BuildBlock();
    Camera* cam = MakeCamera(state.range(0) != 0);
    for (auto _ : state) {
        cam->Render();
        benchmark::DoNotOptimize(cam->targetTexture->image().pixels());
    }
    Report(state, triangles);
    state.SetLabel(state.range(0) ? "top-down" : "street level");
    Engine::Reset();
}
BENCHMARK(RenderCityBlock)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("worst", Worst);

// The street-level frame with lamps: state.range(0) point lights along the street (lamps and
// beacons) and two spot lights (headlamps) in front of the camera; 0 is the reference.
void RenderCityBlockWithLamps(benchmark::State& state) {
    Engine::Reset();
    const int triangles = BuildBlock();
    Camera* cam = MakeCamera(false);
    const int lamps = static_cast<int>(state.range(0));
    for (int i = 0; i < lamps; ++i) {
        SceneObject* o = SceneObject::Create("Lamp");
        o->transform().SetPosition({5.0f + (i % 2 ? 2.0f : -2.0f), 4, 5.0f + i * 8.0f});
        auto* l = o->AddComponent<Light>();
        l->range = 12;
        l->color = Color(1, 0.85f, 0.6f);
    }
    for (int i = 0; lamps > 0 && i < 2; ++i) {
        SceneObject* o = SceneObject::Create("Headlamp");
        o->transform().SetPosition({4.0f + i * 2.0f, 1, -6});
        o->transform().SetRotation(Quaternion::Euler(10, 20, 0));
        auto* l = o->AddComponent<Light>();
        l->type = LightType::Spot;
        l->range = 40;
        l->spotAngle = 60;
        l->intensity = 2;
    }
    for (auto _ : state) {
        cam->Render();
        benchmark::DoNotOptimize(cam->targetTexture->image().pixels());
    }
    Report(state, triangles);
    state.SetLabel(lamps ? "lamps lit" : "no lamps (reference)");
    Engine::Reset();
}
BENCHMARK(RenderCityBlockWithLamps)->Arg(0)->Arg(8)->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("worst", Worst);

// Every triangle in view at once: the whole block seen from high up in perspective.
void RenderWholeBlockInView(benchmark::State& state) {
    Engine::Reset();
    const int triangles = BuildBlock();
    Camera* cam = MakeCamera(false);
    cam->transform().SetPosition({0, 250, -150});
    cam->transform().SetRotation(Quaternion::Euler(45, 0, 0));
    cam->farClipPlane = 1000;
    for (auto _ : state) {
        cam->Render();
        benchmark::DoNotOptimize(cam->targetTexture->image().pixels());
    }
    Report(state, triangles);
    Engine::Reset();
}
BENCHMARK(RenderWholeBlockInView)->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("worst", Worst);
}  // namespace
