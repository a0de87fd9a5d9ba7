// One frame of 60 walking pedestrians of the city (their animator with the walk's root motion
// carrying them through their character controllers, the steering of their walking component,
// the ragdoll helper's frame, the kinematic bones following), each walking round a square of
// four nodes of its own under a camera that sees them all; beside it, the reference: the same
// number of character controllers, with a box each to be seen, walked round by a plain velocity
// in their own Update with no animation. Each is repeated; the median and the worst repetition
// are reported.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench/BenchSupport.h"
#include "content/anim/Pedestrians.h"
#include "core/GameDataProperties.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "world/NPCMovementTarget.h"
#include "world/VXLayers.h"
#include "world/VXNPCMovement.h"

namespace {
constexpr int kWalkers = 60;
constexpr float kSpacing = 6;
constexpr float kPace = 1.36f;  // the walk's root motion, m/s

// Where walker i starts: a grid of 10 by 6.
Vector3 Place(int i) { return {static_cast<float>(i % 10) * kSpacing, 0, static_cast<float>(i / 10) * kSpacing}; }

void World() {
    Engine::Reset();
    Log::SetLevel(LogLevel::Warning);
    Random::InitState(1);
    VXLayers::Apply();
    GameDataProperties::SetContentFolder(Content());
    SceneObject* ground = SceneObject::Create("Ground");
    auto* box = ground->AddComponent<BoxCollider>();
    box->SetSize({400, 1, 400});
    box->SetCenter({0, -0.5f, 0});
    SceneObject* eye = SceneObject::Create("Eye");
    eye->tag = "MainCamera";
    eye->transform().SetPosition({27, 60, 15});
    eye->transform().SetEulerAngles({90, 0, 0});
    eye->AddComponent<Camera>()->fieldOfView = 70;
}

// The reference walker: round and round at the walk's pace, by velocity alone.
class PlainWalker : public Behaviour {
public:
    float phase = 0;
    void Update() override {
        phase += Time::deltaTime * kPace / 2;
        _controller->SimpleMove(Vector3(std::cos(phase), 0, std::sin(phase)) * kPace);
    }
    void Awake() override { _controller = GetComponent<CharacterController>(); }

private:
    Ref<CharacterController> _controller;
};

void Pedestrians(benchmark::State& state) {
    World();
    const auto& looks = pedestrians::Templates();
    std::vector<VXNPCMovement*> walkers;
    for (int i = 0; i < kWalkers; ++i) {
        const Vector3 at = Place(i);
        // Its square: four nodes two metres out, each leading to the next.
        NPCMovementTarget* corners[4];
        for (int c = 0; c < 4; ++c) {
            SceneObject* o = SceneObject::Create("Node");
            o->transform().SetPosition(at + Vector3(c == 1 || c == 2 ? 2.0f : -2.0f, 0, c >= 2 ? 2.0f : -2.0f));
            corners[c] = o->AddComponent<NPCMovementTarget>();
        }
        for (int c = 0; c < 4; ++c) corners[c]->NextTargets = {corners[(c + 1) % 4]};
        SceneObject* o = Instantiate(*looks[static_cast<std::size_t>(i) % looks.size()], at, Quaternion::identity);
        auto* w = o->GetComponent<VXNPCMovement>();
        w->SetDead(false);
        w->BeginTarget(corners[0]);
        walkers.push_back(w);
    }
    for (int i = 0; i < 120; ++i) Engine::Frame(1.0f / 60.0f);
    for (auto _ : state) Engine::Frame(1.0f / 60.0f);
    int walking = 0;
    for (VXNPCMovement* w : walkers) walking += w->IsVisible() && w->CurrentTarget() && w->Controller()->velocity().magnitude() > 0.5f;
    state.counters["walking"] = walking;
    Engine::Reset();
}

void PlainControllers(benchmark::State& state) {
    World();
    for (int i = 0; i < kWalkers; ++i) {
        SceneObject* o = SceneObject::Create("Plain");
        o->SetActive(false);
        o->transform().SetPosition(Place(i));
        auto* cc = o->AddComponent<CharacterController>();
        cc->SetRadius(0.3f);
        cc->SetHeight(1.8f);
        cc->SetCenter({0, 0.9f, 0});
        o->AddComponent<MeshFilter>()->sharedMesh = Mesh::CreateBox({0.5f, 1.8f, 0.4f}, {0, 0.9f, 0});
        o->AddComponent<MeshRenderer>();
        o->AddComponent<PlainWalker>()->phase = static_cast<float>(i);
        o->SetActive(true);
    }
    for (int i = 0; i < 120; ++i) Engine::Frame(1.0f / 60.0f);
    for (auto _ : state) Engine::Frame(1.0f / 60.0f);
    Engine::Reset();
}

void BM_Frame60WalkingPedestrians(benchmark::State& state) { Pedestrians(state); }
void BM_Frame60PlainCharacterControllers(benchmark::State& state) { PlainControllers(state); }
BENCHMARK(BM_Frame60WalkingPedestrians)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ComputeStatistics("worst", Worst)
    ->DisplayAggregatesOnly(true);
BENCHMARK(BM_Frame60PlainCharacterControllers)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ComputeStatistics("worst", Worst)
    ->DisplayAggregatesOnly(true);
}  // namespace
