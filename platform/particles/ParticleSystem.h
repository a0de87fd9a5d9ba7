#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Random.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/particles/Particle.h"
#include "platform/particles/ParticleBurst.h"
#include "platform/particles/ParticleCollision.h"
#include "platform/particles/ParticleCollisionEvent.h"
#include "platform/particles/ParticleColorRange.h"
#include "platform/particles/ParticleRange.h"
#include "platform/particles/ParticleShape.h"
#include "platform/particles/ParticleSimulationSpace.h"

class ParticleSystemRenderer;

// Emits, moves and drops particles: smoke, flames, rain, snow, the hose's jet. The engine
// steps every system once per frame after LateUpdate (docs/platform.md, "Particles"), by the
// frame's game time or, with useUnscaledTime, by its real time; nothing moves while the
// application is paused. Every field may be changed at any time and takes effect at the next
// step; start values apply to particles emitted from then on.
//
// The object gets a ParticleSystemRenderer (how the particles are drawn) when the system
// wakes, unless it has one.
class ParticleSystem : public Component {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    // Main.
    float duration = 5;  // seconds of a cycle: bursts are timed in it; without looping it ends
    bool looping = true;
    bool playOnAwake = true;  // plays whenever the object becomes active
    ParticleRange startLifetime = 5;
    ParticleRange startSpeed = 5;
    ParticleRange startSize = 1;
    ParticleColorRange startColor;
    float startLifetimeMultiplier = 1;
    float startSpeedMultiplier = 1;
    float startSizeMultiplier = 1;
    float gravityModifier = 0;  // share of Physics::gravity that pulls the particles
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    bool useUnscaledTime = false;
    int maxParticles = 1000;

    // Emission (rates and bursts; Emit works whatever they say).
    bool enableEmission = true;
    ParticleRange rateOverTime = 10;      // particles per second
    ParticleRange rateOverDistance = 0;   // particles per unit the object moves in the world
    float rateOverTimeMultiplier = 1;
    float rateOverDistanceMultiplier = 1;
    std::vector<ParticleBurst> bursts;

    ParticleShape shape;
    ParticleCollision collision;

    // Starts emitting (from the start of a cycle when stopped; where it was when paused).
    void Play(bool withChildren = true);
    // Emits no more; living particles finish their lives (clear: they go at once too).
    void Stop(bool withChildren = true, bool clear = false);
    // Freezes the system as it is until Play.
    void Pause(bool withChildren = true);
    // Drops every living particle.
    void Clear(bool withChildren = true);
    // Emits count particles now, playing or not, up to maxParticles.
    void Emit(int count);

    // Playing: started and neither stopped nor paused, and, without looping, not past its
    // duration with particles left. Emitting: playing and still within its emission time.
    bool isPlaying() const { return _state == State::Playing; }
    bool isPaused() const { return _state == State::Paused; }
    bool isStopped() const { return _state == State::Stopped && _count == 0; }
    bool isEmitting() const;
    int particleCount() const { return static_cast<int>(_count); }
    float time() const { return _time; }

    // The living particles (copied out); returns how many.
    int GetParticles(std::vector<Particle>& out) const;
    // The hits of the last step on the colliders of `other`, written into out (cleared first);
    // returns how many.
    int GetCollisionEvents(const SceneObject& other, std::vector<ParticleCollisionEvent>& out) const;
    // Every hit of the last step.
    const std::vector<ParticleCollisionEvent>& collisionEvents() const { return _events; }

    // The system's own random numbers, seeded from the engine's Random when it is made.
    std::uint32_t randomSeed() const { return _seed; }
    void SetRandomSeed(std::uint32_t seed);

    ParticleSystemRenderer* renderer() const;
    // Particles the system has room for without allocating (it grows up to maxParticles).
    std::size_t particleCapacity() const { return _position.capacity(); }

    // One step of dt seconds: motion, collisions, then emission (the engine calls it); false
    // when it did not step (paused, or no time passed).
    bool Simulate(float dt);
    // Delivers OnParticleCollision for the hits of the last step (the engine calls it).
    void ReportCollisions();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };

    float Random01();
    void EmitNow(int count, const struct EmitFrame& frame);
    void Kill(std::size_t index);
    void Integrate(float dt);
    void Collide(const Vector3* before, float dt);
    template <class F>
    void ForSelfAndChildren(bool withChildren, F&& f);

    State _state = State::Stopped;
    bool _emissionEnded = false;  // a cycle without looping is over
    float _time = 0;              // seconds into the current cycle
    float _rateCarry = 0;         // fractions of a particle owed by the rates
    float _distanceCarry = 0;
    Vector3 _lastPosition;        // world position at the last step, for the distance rate
    bool _hasLastPosition = false;
    std::uint32_t _seed = 0;
    Random::State _rng{};

    // The particles, one array per attribute.
    std::size_t _count = 0;
    std::vector<Vector3> _position;
    std::vector<Vector3> _velocity;
    std::vector<float> _remaining;
    std::vector<float> _lifetime;
    std::vector<float> _size;
    std::vector<Color> _color;
    std::vector<Vector3> _scratch;  // positions before the move, for the collision casts

    std::vector<ParticleCollisionEvent> _events;
    std::vector<std::int64_t> _eventObjects;  // instance ids of the objects hit, first hit first

    friend class ParticleWorld;
};
