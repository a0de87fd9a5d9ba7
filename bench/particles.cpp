// Particle steps: 10,000 particles under gravity without collisions, and 1,000 with a ray cast
// each per step against a city cell (its ground, road surfaces and lane triggers, plus a row
// of houses), each beside a plain loop over a copy of the same particle arrays that does the
// same arithmetic (and the same casts). Run with --benchmark_repetitions=10 for the median
// and the worst run ("max").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "content/cells/CityCells.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace {
constexpr float kDt = 0.02f;
// Each iteration simulates 5 x 0.02 = 0.1 s, so 10,000 particles count as 50,000 items.
constexpr int kStepsPerRun = 5;

double Max(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

// The same particles as plain arrays.
struct Plain {
    // Index i is the same particle in all three arrays, so they must grow and shrink together.
    std::vector<Vector3> position, velocity;
    std::vector<float> remaining;
    void From(const ParticleSystem& ps) {
        std::vector<Particle> out;
        ps.GetParticles(out);
        position.clear();
        velocity.clear();
        remaining.clear();
        for (const Particle& p : out) {
            position.push_back(p.position);
            velocity.push_back(p.velocity);
            remaining.push_back(p.remainingLifetime);
        }
    }
};

ParticleSystem* Fountain(int count, bool collide) {
    SceneObject* o = SceneObject::Create("Fountain");
    o->transform().SetPositionAndRotation({0, 6, 0}, Quaternion::Euler(-60, 0, 0));
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->SetRandomSeed(1);
    // No particles come by themselves; Emit in Refill is the only source used here.
    ps->rateOverTime = 0;
    ps->maxParticles = count;
    // Far longer than the 0.1 s simulated, so no particle runs out and the count stays constant
    // while timing.
    ps->startLifetime = 1000;
    ps->startSpeed = ParticleRange(4, 14);
    ps->shape.angle = 40;
    ps->gravityModifier = 1;
    ps->simulationSpace = ParticleSimulationSpace::World;
    ps->collision.enabled = collide;
    ps->collision.bounce = 0.3f;
    ps->collision.collidesWith = Physics::DefaultRaycastLayers;
    return ps;
}

// Clearing first makes room under maxParticles, which equals count, and reseeding gives each
// refill the same starting sequence.
void Refill(ParticleSystem* ps, int count) {
    ps->Clear();
    ps->SetRandomSeed(1);
    ps->Emit(count);
}

void PlainStep(Plain& p, bool collide) {
    const Vector3 dv = Physics::gravity * kDt;
    const std::size_t n = p.position.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Kept before the move, because the ray runs from the old position to the new one.
        const Vector3 from = p.position[i];
        // Velocity changes first and the position uses the new value. With gravity of -10, a
        // particle at rest reaches -0.2 and drops 0.004 in its first step.
        p.velocity[i] += dv;
        p.position[i] += p.velocity[i] * kDt;
        p.remaining[i] -= kDt;
        if (!collide) continue;
        const Vector3 move = p.position[i] - from;
        const float length = move.magnitude();
        RaycastHit hit;
        // The length test comes first, so a particle that barely moved is never divided by a
        // length near zero. The ray is no longer than the move, and triggers such as the lanes
        // don't stop it.
        if (length > 1e-6f && Physics::Raycast(from, move / length, hit, length, Physics::DefaultRaycastLayers,
                                               QueryTriggerInteraction::Ignore)) {
            // The part of the velocity along the normal. Taking away 1.3 times it cancels that
            // part and returns 0.3 of it, matching the bounce set in Fountain: (2, -5, 0) on a
            // floor facing up becomes (2, 1.5, 0).
            const Vector3 into = hit.normal * Vector3::Dot(p.velocity[i], hit.normal);
            p.velocity[i] = p.velocity[i] - into * 1.3f;
            // Lifted slightly off the surface so the next ray doesn't start on it.
            p.position[i] = hit.point + hit.normal * 1e-3f;
        }
    }
    // Goes from the back, so the last particle moved into slot i has already been checked. Order
    // isn't kept. The decrement inside the test lets the unsigned index reach 0 without wrapping.
    for (std::size_t i = n; i-- > 0;)
        if (!(p.remaining[i] > 0)) {
            p.position[i] = p.position.back();
            p.velocity[i] = p.velocity.back();
            p.remaining[i] = p.remaining.back();
            p.position.pop_back();
            p.velocity.pop_back();
            p.remaining.pop_back();
        }
}

void CityCell() {
    Instantiate(*CityCells::Find(CityCells::Crossroads));
    for (int i = 0; i < 8; ++i) {  // houses along one road
        SceneObject* house = SceneObject::Create("House");
        house->transform().SetPosition({-40.0f + i * 10.0f, 4, 14});
        house->AddComponent<BoxCollider>()->SetSize({8, 8, 8});
    }
    // Neither benchmark runs an engine frame, so the placed colliders are synced here before any
    // ray is cast.
    Physics::SyncTransforms();
}

void ParticleStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool collide = state.range(1) != 0;
    Engine::Reset();
    if (collide) CityCell();
    ParticleSystem* ps = Fountain(count, collide);
    for (auto _ : state) {
        state.PauseTiming();
        // Done with the clock stopped, so each iteration starts from a full, fresh burst and only
        // the steps are timed.
        Refill(ps, count);
        state.ResumeTiming();
        for (int s = 0; s < kStepsPerRun; ++s) ps->Simulate(kDt);
        benchmark::DoNotOptimize(ps->particleCount());
    }
    state.SetItemsProcessed(state.iterations() * count * kStepsPerRun);
    Engine::Reset();
}

void PlainLoop(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool collide = state.range(1) != 0;
    Engine::Reset();
    if (collide) CityCell();
    ParticleSystem* ps = Fountain(count, collide);
    // Same seed and settings as in ParticleStep, so both start from the same kind of burst.
    Refill(ps, count);
    Plain start;
    start.From(*ps);
    Plain p;
    for (auto _ : state) {
        state.PauseTiming();
        // start is never stepped; copying it back undoes the moves and any removals of the
        // previous iteration.
        p = start;
        state.ResumeTiming();
        for (int s = 0; s < kStepsPerRun; ++s) PlainStep(p, collide);
        benchmark::DoNotOptimize(p.position.data());
    }
    state.SetItemsProcessed(state.iterations() * count * kStepsPerRun);
    Engine::Reset();
}
}  // namespace

BENCHMARK(ParticleStep)
    ->Args({10000, 0})
    ->Args({1000, 1})
    ->ArgNames({"particles", "collide"})
    ->ComputeStatistics("max", Max)
    ->Unit(benchmark::kMicrosecond);
// The argument pairs match those of ParticleStep, so the rows can be compared one to one.
BENCHMARK(PlainLoop)
    ->Args({10000, 0})
    ->Args({1000, 1})
    ->ArgNames({"particles", "collide"})
    ->ComputeStatistics("max", Max)
    ->Unit(benchmark::kMicrosecond);
