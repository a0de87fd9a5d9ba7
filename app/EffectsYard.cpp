/*
 * Builds a small scene in code, runs it for the planned frames and prints what happened in it. The
 * blocks go under the cell before the navigation mesh is built from it, and the walker's agent is
 * added after that. During the run the wall and the walker keep their own counters through engine
 * callbacks, and the summary reads them before the engine is reset.
 */
#include "app/EffectsYard.h"

#include <cstdio>

#include "app/CheckRun.h"
#include "app/Options.h"
#include "content/cells/CityCells.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleSystemRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/window/Window.h"

namespace {
// Counts what the wall hears of the jet.
class WetWall : public Behaviour {
public:
    // Goes up once per callback, while hits grows by the number of events fetched, so one callback
    // can add several hits.
    int calls = 0;
    int hits = 0;
    void OnParticleCollision(SceneObject& other) override {
        ++calls;
        // An object without a ParticleSystem still counts as a call but adds no hits.
        if (auto* jet = other.GetComponent<ParticleSystem>()) hits += jet->GetCollisionEvents(sceneObject(), _events);
    }

private:
    // Buffer for GetCollisionEvents, kept as a member so it can be reused between callbacks; only
    // the returned count is used.
    std::vector<ParticleCollisionEvent> _events;
};

// Walks between two points, turning back at each end.
class Walker : public Behaviour {
public:
    // Start reads b, so both ends must be filled in before it is called.
    Vector3 a, b;
    int trips = 0;
    void Start() override { GetComponent<NavMeshAgent>()->SetDestination(b); }
    void Update() override {
        auto* agent = GetComponent<NavMeshAgent>();
        // The first two tests keep a walker that has no path yet from being taken for one that has
        // arrived; within 0.3 of the target counts as there.
        if (agent->pathPending() || !agent->hasPath() || agent->remainingDistance() > 0.3f) return;
        ++trips;
        // trips has already been raised: after the first arrival it is 1, odd, so the walker heads
        // for a; after the second it is 2 and b is next.
        agent->SetDestination(trips % 2 ? a : b);
    }
};

// The position is local to the parent. Collider and mesh get the same size, so the visible block
// matches the solid one.
SceneObject* Block(const char* name, Transform* parent, Vector3 at, Vector3 size, Color colour) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->transform().SetLocalPosition(at);
    o->AddComponent<BoxCollider>()->SetSize(size);
    o->AddComponent<MeshFilter>()->sharedMesh = Mesh::CreateBox(size);
    auto paint = Material::Create("Standard");
    paint->SetColor(colour);
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(paint);
    return o;
}

// The object has no parent, so the pose is a world pose.
ParticleSystem* Effect(const char* name, Vector3 at, Vector3 euler, Color tint) {
    SceneObject* o = SceneObject::Create(name);
    o->transform().SetPositionAndRotation(at, Quaternion::Euler(euler));
    auto* ps = o->AddComponent<ParticleSystem>();
    auto material = Material::Create("Unlit/Particle");
    material->SetColor(tint);
    ps->renderer()->SetSharedMaterial(material);
    ps->renderer()->shadowCastingMode = ShadowCastingMode::Off;
    ps->renderer()->receiveShadows = false;
    ps->simulationSpace = ParticleSimulationSpace::World;
    return ps;
}
}  // namespace

int EffectsYard::Run(const Options& options) {
    CheckRun run(options, "effects-yard", options.effectsYard);

    // The yard: a crossroads cell, a house block on one corner and a wall to hose.
    SceneObject* cell = Instantiate(*CityCells::Find(CityCells::Crossroads));
    Block("House", &cell->transform(), {22, 5, 22}, {16, 10, 16}, Color(0.75f, 0.62f, 0.5f));
    SceneObject* wall = Block("Wall", &cell->transform(), {-14, 2, 22}, {0.6f, 4, 10}, Color(0.6f, 0.25f, 0.2f));
    auto* wet = wall->AddComponent<WetWall>();
    auto* surface = cell->AddComponent<NavMeshSurface>();
    // House and wall already hang under the cell at this point; the chimney is added after the
    // build.
    surface->navMeshData = NavMeshBuilder::Build(*cell, NavMeshBuildSettings{});
    Physics::SyncTransforms();

    // The hose jet from the road towards the wall, arcing under gravity.
    ParticleSystem* jet = Effect("HoseJet", {-26, 1.2f, 22}, {-20, 90, 0}, Color(0.75f, 0.85f, 1.0f, 0.8f));
    jet->rateOverTime = 300;
    // 300 particles a second living at most 1.5 s make about 450 alive, well under this cap.
    jet->maxParticles = 1500;
    jet->startSpeed = ParticleRange(13, 15);
    // Long enough to reach the wall: its near face is 11.7 m away, and 14 m/s raised by 20 degrees
    // leaves about 13.2 m/s level, so the flight takes about 0.9 s.
    jet->startLifetime = 1.5f;
    jet->startSize = ParticleRange(0.15f, 0.3f);
    jet->shape.angle = 3;
    jet->shape.radius = 0.05f;
    jet->gravityModifier = 1;
    jet->collision.enabled = true;
    jet->collision.bounce = 0.2f;
    jet->collision.dampen = 0.5f;
    jet->collision.lifetimeLoss = 0.4f;

    // Smoke from the house's chimney, drifting up and spreading.
    Block("Chimney", &cell->transform(), {26, 11, 26}, {1.2f, 2, 1.2f}, Color(0.35f, 0.3f, 0.3f));
    // The house ends at height 10 and the chimney at 12, so the smoke starts just above its top.
    ParticleSystem* smoke = Effect("ChimneySmoke", {26, 12.2f, 26}, {-90, 0, 0}, Color(0.35f, 0.35f, 0.38f, 0.55f));
    smoke->rateOverTime = 25;
    smoke->startSpeed = ParticleRange(1.0f, 2.0f);
    smoke->startLifetime = ParticleRange(4, 6);
    smoke->startSize = ParticleRange(1.2f, 2.4f);
    smoke->shape.angle = 15;
    smoke->shape.radius = 0.4f;
    // Negative, so gravity lifts the smoke slightly instead of pulling it down.
    smoke->gravityModifier = -0.03f;

    // Rain over the yard.
    ParticleSystem* rain = Effect("Rain", {0, 30, 10}, {90, 0, 0}, Color(0.7f, 0.75f, 0.85f, 0.5f));
    rain->shape.type = ParticleShapeType::Box;
    // The emitter is pitched by 90 degrees, which lays the 70 by 50 face flat over the yard and
    // leaves the depth of 1 upright.
    rain->shape.boxSize = {70, 50, 1};
    rain->rateOverTime = 800;
    rain->startSpeed = 12;
    // At speed 12 a drop covers 31.2 in this time, just over the 30 it starts above the ground.
    // 800 a second then make about 2080 alive, below the cap of 3000.
    rain->startLifetime = 2.6f;
    rain->startSize = 0.1f;
    rain->maxParticles = 3000;

    // The walker: round the house from one road to the other and back.
    SceneObject* person = SceneObject::Create("Walker");
    person->transform().SetPosition({6, 0, 34});
    // Centred at half its height of 1.8, the body stands on the walker's origin. As a trigger it
    // does not push against other colliders.
    Block("Body", &person->transform(), {0, 0.9f, 0}, {0.6f, 1.8f, 0.4f}, Color(0.95f, 0.75f, 0.1f))
        ->GetComponent<BoxCollider>()
        ->SetTrigger(true);
    auto* agent = person->AddComponent<NavMeshAgent>();
    agent->speed = 2.0f;
    auto* walker = person->AddComponent<Walker>();
    // The same point as the starting position, so the first leg leads to b. The straight line
    // between the two would enter the house, which covers 14 to 30 in x and z: at x 14 it is at z
    // 27.9.
    walker->a = {6, 0, 34};
    walker->b = {40, 0, 8};

    if (!options.screenshot.empty() || Window::IsOpen()) {
        CheckRun::Sun({50, 150, 0});
        RenderSettings::ambientLight = Color(0.45f, 0.45f, 0.5f);
        Camera* camera = CheckRun::MainCamera("Camera", Color(0.55f, 0.62f, 0.7f, 1));
        camera->transform().SetPosition({-26, 13, 2});
        camera->transform().LookAt({6, 3, 26});
        camera->fieldOfView = 55;
        camera->nearClipPlane = 0.5f;
        camera->farClipPlane = 400;
    }

    std::printf("effects-yard: navigation mesh of %d polygons on the crossroads; %d frames of %.4f s\n",
                surface->navMeshData ? surface->navMeshData->polygonCount() : 0, options.effectsYard,
                static_cast<double>(run.dt()));
    int walkedFrames = 0;
    run.Run([&](int) {
        // Runs after each frame; the threshold leaves out frames in which the walker stands or
        // barely moves.
        if (agent->velocity().magnitude() > 0.1f) ++walkedFrames;
    });
    std::printf("effects-yard: jet %d particles, wall hit %d times in %d frames; smoke %d, rain %d particles\n",
                jet->particleCount(), wet->hits, wet->calls, smoke->particleCount(), rain->particleCount());
    std::printf("effects-yard: walker made %d trips, walking %d of %d frames, %.1f m to go\n", walker->trips,
                walkedFrames, run.frames(), static_cast<double>(agent->remainingDistance()));
    run.PrintTimes();
    // The screenshot is an argument of Finish, so it is written before the engine is reset.
    return CheckRun::Finish(run.WriteScreenshot("screenshot") ? 0 : 1);
}
