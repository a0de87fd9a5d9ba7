/*
 * Steps the registered particle systems once a frame and turns their living particles into
 * billboards for the rasteriser. Get creates the one world on first use and hooks up both paths:
 * the engine gets the world itself, whose LateStep simulates and then reports collisions, and the
 * rasteriser gets AddBillboards, which reads the same list of systems. That list holds plain
 * pointers it does not own, in the order of the Add calls.
 */
#include "platform/particles/ParticleWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleSystemRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/Rasterizer.h"

namespace {
// The look of a particle without a texture: a round dot that fades towards its rim.
const Image& SoftDot() {
    static const Image dot = [] {
        constexpr int n = 16;
        Image img(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Pixel centres map to -1..1: x = 0 gives -0.9375 and x = 15 gives 0.9375.
                const float dx = (x + 0.5f) / n * 2.0f - 1.0f, dy = (y + 0.5f) / n * 2.0f - 1.0f;
                const float d = std::sqrt(dx * dx + dy * dy);
                // In the corners d exceeds 1, so the clamp keeps the alpha at zero there.
                const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                // The root keeps the dot fuller towards its rim: at d = 0.75, a is 0.25 but the
                // alpha becomes 0.5.
                img.Row(y)[x] = Color32(255, 255, 255, Color32::ToByte(std::sqrt(a)));
            }
        return img;
    }();
    return dot;
}

void AddBillboards(const Camera& camera, std::vector<Rasterizer::Billboard>& out) {
    std::vector<Particle> particles;
    for (ParticleSystem* s : ParticleWorld::Get().systems()) {
        if (s->particleCount() == 0 || !s->sceneObject().activeInHierarchy()) continue;
        if (!camera.SeesLayer(s->sceneObject().layer)) continue;
        const ParticleSystemRenderer* r = s->renderer();
        if (!r || !r->enabled()) continue;
        Color tint = Color::white;
        const Image* texture = &SoftDot();
        if (const auto material = r->sharedMaterial()) {
            tint = material->color();
            if (const auto tex = material->mainTexture(); tex && !tex->image().empty()) texture = &tex->image();
        }
        const bool local = s->simulationSpace == ParticleSimulationSpace::Local;
        // Local particles are stored in the object's frame and need its matrix; others are already
        // in world space. Only positions go through it: p.size is passed on unscaled.
        const Matrix4x4 toWorld = local ? s->transform().localToWorldMatrix() : Matrix4x4::identity;
        s->GetParticles(particles);
        for (const Particle& p : particles) {
            const Color c{p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a};
            out.push_back({local ? toWorld.MultiplyPoint3x4(p.position) : p.position, p.size, Color32::FromColor(c),
                           texture});
        }
    }
}
}  // namespace

ParticleWorld& ParticleWorld::Get() {
    // Never freed: systems may outlive static destruction at exit.
    static ParticleWorld* world = [] {
        auto* w = new ParticleWorld();
        Engine::AddSystem(w);
        Rasterizer::AddBillboardSource(&AddBillboards);
        return w;
    }();
    return *world;
}

void ParticleWorld::Add(ParticleSystem& system) { _systems.push_back(&system); }

void ParticleWorld::Remove(ParticleSystem& system) {
    _systems.erase(std::remove(_systems.begin(), _systems.end(), &system), _systems.end());
}

void ParticleWorld::LateStep() {
    if (_systems.empty()) return;
    const bool paused = Engine::IsApplicationPaused();
    // Step them all first, then report, so a handler sees every system's hits of this frame.
    std::vector<Ref<ParticleSystem>> stepped;
    // Looping over a copy keeps the iteration valid if stepping changes _systems; a system added
    // meanwhile waits for the next frame.
    const std::vector<ParticleSystem*> systems = _systems;
    for (ParticleSystem* s : systems) {
        if (!s->IsAlive() || !s->sceneObject().activeInHierarchy() || paused) continue;
        const float dt = s->useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
        // A system that did not step may still hold the hits of an earlier step, which must not be
        // reported twice.
        if (s->Simulate(dt) && !s->collisionEvents().empty()) stepped.emplace_back(s);
    }
    for (auto& ref : stepped)
        if (ParticleSystem* s = ref.get()) s->ReportCollisions();
}
