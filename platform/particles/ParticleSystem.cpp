/*
 * Simulates one system's particles on the CPU. They sit in parallel arrays of equal length, of
 * which the first _count entries are alive. Simulate advances a step: it works out from the clock
 * how many particles are due, lets Integrate move, collide and kill the living, then has EmitNow
 * append the new ones. Hits found on the way stay in _events and _eventObjects until the next step
 * clears them, so ReportCollisions and GetCollisionEvents belong between two steps. Play, Pause
 * and Stop change the state that Simulate goes by.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/EngineCore.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Matrix4x4.h"
#include "platform/particles/ParticleSystemRenderer.h"
#include "platform/particles/ParticleWorld.h"
#include "platform/physics/Physics.h"


// Where emission places new particles this moment: the object's pose, or none for local space.
struct EmitFrame {
    bool world = false;
    Matrix4x4 toWorld;
};

ParticleSystem::ParticleSystem() {
    SetRandomSeed(static_cast<std::uint32_t>(Random::Range(0, INT_MAX)));
    ParticleWorld::Get().Add(*this);
}

ParticleSystem::~ParticleSystem() { ParticleWorld::Get().Remove(*this); }

void ParticleSystem::SetRandomSeed(std::uint32_t seed) {
    _seed = seed;
    _rng = Random::Seeded(seed);
}

// Dropping 8 bits of a 32-bit draw leaves 24, which a float holds exactly; dividing by 2^24 - 1
// makes both 0 and 1 possible.
float ParticleSystem::Random01() { return static_cast<float>(Random::Next(_rng) >> 8) * (1.0f / 16777215.0f); }

void ParticleSystem::Awake() {
    if (!GetComponent<ParticleSystemRenderer>()) sceneObject().AddComponent<ParticleSystemRenderer>();
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    Stop(false, true);
    _events.clear();
    _eventObjects.clear();
}

ParticleSystemRenderer* ParticleSystem::renderer() const { return GetComponent<ParticleSystemRenderer>(); }

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* s : sceneObject().GetComponentsInChildren<ParticleSystem>(true)) f(*s);
}

void ParticleSystem::Play(bool withChildren) {
    // A playing system carries on untouched and a paused one resumes with its clock and carries;
    // only a stopped one starts from zero.
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) {
        if (s._state == State::Playing) return;
        if (s._state == State::Stopped) {
            s._time = 0;
            s._rateCarry = s._distanceCarry = 0;
            s._emissionEnded = false;
            s._lastPosition = s.transform().position();
            s._hasLastPosition = true;
        }
        s._state = State::Playing;
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForSelfAndChildren(withChildren, [clear](ParticleSystem& s) {
        // Without clear the living particles go on moving and ageing in Simulate until they die.
        s._state = State::Stopped;
        if (clear) s.Clear(false);
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s._state = State::Paused; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s._count = 0; });
}

bool ParticleSystem::isEmitting() const { return _state == State::Playing && !_emissionEnded && enableEmission; }

// Works in any state, so a stopped system can emit by hand as well.
void ParticleSystem::Emit(int count) {
    if (count <= 0 || maxParticles <= 0) return;
    EmitFrame frame;
    frame.world = simulationSpace == ParticleSimulationSpace::World;
    if (frame.world) frame.toWorld = transform().localToWorldMatrix();
    EmitNow(count, frame);
}

void ParticleSystem::EmitNow(int count, const EmitFrame& frame) {
    const std::size_t room = maxParticles > 0 ? static_cast<std::size_t>(maxParticles) : 0;
    if (_count >= room) return;
    // What does not fit under maxParticles is dropped, not queued: with 990 of 1000 alive, 30
    // asked for give 10.
    const std::size_t n = std::min(room - _count, static_cast<std::size_t>(std::max(0, count)));
    if (_position.size() < _count + n) {
        // The arrays grow together, at least doubling unless the limit comes first: under a limit
        // of 1000, 100 slots with 130 needed become 200.
        const std::size_t size = std::min(room, std::max(_count + n, _position.size() * 2));
        _position.resize(size);
        _velocity.resize(size);
        _remaining.resize(size);
        _lifetime.resize(size);
        _size.resize(size);
        _color.resize(size);
    }
    const float tanAngle = std::tan(std::clamp(shape.angle, 0.0f, 89.9f) * Mathf::Deg2Rad);
    for (std::size_t k = 0; k < n; ++k) {
        Vector3 pos = Vector3::zero, dir = Vector3::forward;
        switch (shape.type) {
            case ParticleShapeType::Point:
                break;
            case ParticleShapeType::Cone: {
                // The root spreads particles evenly over the disc: half the radius holds a quarter
                // of the area, and a draw of 0.25 gives r = 0.5.
                const float r = std::sqrt(Random01()), a = Random01() * 2.0f * Mathf::PI;
                const float dx = r * std::cos(a), dy = r * std::sin(a);
                pos = {dx * shape.radius, dy * shape.radius, 0.0f};
                // dx and dy are on the unit disc, so the lean grows from none on the axis to the
                // full angle at the rim, whatever the radius.
                dir = Vector3(dx * tanAngle, dy * tanAngle, 1.0f).normalized();
                break;
            }
            case ParticleShapeType::Box:
                pos = {(Random01() - 0.5f) * shape.boxSize.x, (Random01() - 0.5f) * shape.boxSize.y,
                       (Random01() - 0.5f) * shape.boxSize.z};
                break;
            case ParticleShapeType::Sphere: {
                Vector3 p;
                // Draws points in the cube until one falls in the ball, which keeps the spread
                // even; points almost at the centre are refused because they give no direction.
                do {
                    p = {Random01() * 2.0f - 1.0f, Random01() * 2.0f - 1.0f, Random01() * 2.0f - 1.0f};
                } while (p.sqrMagnitude() > 1.0f || p.sqrMagnitude() < 1e-8f);
                pos = p * shape.radius;
                dir = p.normalized();
                break;
            }
        }
        const float life = startLifetime.At(Random01()) * startLifetimeMultiplier;
        const float speed = startSpeed.At(Random01()) * startSpeedMultiplier;
        const float size = startSize.At(Random01()) * startSizeMultiplier;
        const Color colour = startColor.At(Random01());
        if (!(life > 0)) continue;  // born dead
        Vector3 velocity = dir * speed;
        if (frame.world) {
            pos = frame.toWorld.MultiplyPoint3x4(pos);
            velocity = frame.toWorld.MultiplyVector(velocity);
        }
        const std::size_t i = _count++;
        _position[i] = pos;
        _velocity[i] = velocity;
        _remaining[i] = life;
        _lifetime[i] = life;
        _size[i] = size;
        _color[i] = colour;
    }
}

// The last living particle takes the freed place, so removal costs the same at any count but does
// not keep the order. i must be below _count.
void ParticleSystem::Kill(std::size_t i) {
    const std::size_t last = --_count;
    if (i == last) return;
    _position[i] = _position[last];
    _velocity[i] = _velocity[last];
    _remaining[i] = _remaining[last];
    _lifetime[i] = _lifetime[last];
    _size[i] = _size[last];
    _color[i] = _color[last];
}

namespace {
// Bursts whose moments fall in [from, to) of a cycle.
int CountBursts(const std::vector<ParticleBurst>& bursts, float from, float to, float duration) {
    // The window is half open, so a burst at 0.5 is counted by the step that begins at 0.5 and not
    // by the one ending there.
    int n = 0;
    for (const ParticleBurst& b : bursts) {
        const int cycles = b.cycles > 0 ? b.cycles : INT_MAX;
        // A zero interval would never reach the end with unlimited cycles; at this floor a cycle
        // of 5 seconds stops after about 50000 rounds.
        const float interval = std::max(b.interval, 1e-4f);
        for (int k = 0; k < cycles; ++k) {
            const float t = b.time + k * interval;
            if (t >= to || t >= duration) break;
            if (t >= from) n += std::max(0, b.count);
        }
    }
    return n;
}
}  // namespace

bool ParticleSystem::Simulate(float dt) {
    if (_state == State::Paused || !(dt > 0)) return false;
    _events.clear();
    _eventObjects.clear();
    const bool emitting = isEmitting() && maxParticles > 0;
    const bool emits = emitting && (rateOverTime.max > 0 || rateOverDistance.max > 0 || !bursts.empty());
    // In the idle case, forgetting the last position keeps distance covered meanwhile out of a
    // later count.
    if (_count == 0 && !emits) {
        // Nothing lives and nothing will be born: the step costs nothing. A non-looping
        // system still runs out its cycle.
        _hasLastPosition = false;
        if (_state == State::Playing) {
            _time += dt;
            if (!looping && _time >= duration) {
                _emissionEnded = true;
                _state = State::Stopped;
            } else if (looping && duration > 0) {
                _time = std::fmod(_time, duration);
            }
        }
        return true;
    }

    const Matrix4x4 toWorld = transform().localToWorldMatrix();
    const bool world = simulationSpace == ParticleSimulationSpace::World;

    // How many are born this step (they start at its end).
    int born = 0;
    if (_state == State::Playing) {
        const float from = _time;
        _time += dt;
        if (emits) {
            const float rate = rateOverTime.isConstant() ? rateOverTime.min : rateOverTime.At(Random01());
            _rateCarry += std::max(0.0f, rate * rateOverTimeMultiplier) * dt;
            const Vector4 origin = toWorld.GetColumn(3);
            const Vector3 here(origin.x, origin.y, origin.z);
            if (_hasLastPosition && rateOverDistance.max > 0) {
                const float perUnit =
                    rateOverDistance.isConstant() ? rateOverDistance.min : rateOverDistance.At(Random01());
                _distanceCarry += std::max(0.0f, perUnit * rateOverDistanceMultiplier) * (here - _lastPosition).magnitude();
            }
            _lastPosition = here;
            _hasLastPosition = true;
            // A thousandth of slack, so 50 steps of 0.2 particles make 10 despite rounding.
            const float whole = std::floor(_rateCarry + 1e-3f), wholeD = std::floor(_distanceCarry + 1e-3f);
            // The slack can leave a small debt: a carry of 0.9995 gives one particle and goes to
            // -0.0005, which the next steps pay back.
            _rateCarry -= whole;
            _distanceCarry -= wholeD;
            born = static_cast<int>(std::min(whole + wholeD, static_cast<float>(INT_MAX / 2)));
        }
        if (duration > 0) {
            // A step over the end of a looping cycle counts in two windows: from 4.9 with 0.2
            // added and a duration of 5, first [4.9, 5), then [0, 0.1).
            if (emitting) born += CountBursts(bursts, from, std::min(_time, duration), duration);
            if (_time >= duration) {
                if (looping) {
                    _time = std::fmod(_time, duration);
                    if (emitting) born += CountBursts(bursts, 0.0f, _time, duration);
                } else {
                    _emissionEnded = true;
                }
            }
        }
    }

    // Runs before the births: the dead free their places under maxParticles, and newborns are not
    // moved by time they did not live.
    Integrate(dt);
    if (born > 0) {
        EmitFrame frame;
        frame.world = world;
        frame.toWorld = toWorld;
        EmitNow(born, frame);
    }
    // A system past its cycle stays in Playing until its last particle is gone.
    if (_state == State::Playing && _emissionEnded && _count == 0) _state = State::Stopped;
    return true;
}

void ParticleSystem::Integrate(float dt) {
    const bool world = simulationSpace == ParticleSimulationSpace::World;
    Matrix4x4 toWorld, toLocal;
    Vector3 g = Physics::gravity * gravityModifier;
    const bool collide = collision.enabled && _count > 0;
    if (!world || collide) {
        toWorld = transform().localToWorldMatrix();
        toLocal = toWorld.inverse();
        // Gravity is given in world space; the inverse also undoes the object's scale, so
        // particles fall equally fast in the world.
        if (!world) g = toLocal.MultiplyVector(g);
    }
    const Vector3 dv = g * dt;
    if (collide) {
        _scratch.resize(_count);
        // The loop below overwrites the positions, and the rays need where each move began.
        std::copy(_position.begin(), _position.begin() + static_cast<std::ptrdiff_t>(_count), _scratch.begin());
    }
    Vector3* p = _position.data();
    Vector3* v = _velocity.data();
    float* life = _remaining.data();
    for (std::size_t i = 0; i < _count; ++i) {
        v[i] += dv;
        p[i] += v[i] * dt;
        life[i] -= dt;
    }
    if (collide) {
        for (std::size_t i = 0; i < _count; ++i) {
            Vector3 from = _scratch[i], to = p[i];
            if (!world) {
                from = toWorld.MultiplyPoint3x4(from);
                to = toWorld.MultiplyPoint3x4(to);
            }
            const Vector3 move = to - from;
            const float length = move.magnitude();
            if (!(length > 1e-6f)) continue;
            RaycastHit hit;
            if (!Physics::Raycast(from, move / length, hit, length, collision.collidesWith, collision.triggers))
                continue;
            // Normal and hit point are in world space, so the bounce is worked out there and
            // turned back at the end.
            Vector3 velocity = world ? v[i] : toWorld.MultiplyVector(v[i]);
            _events.push_back({hit.point, hit.normal, velocity, Ref<Collider>(hit.collider)});
            const std::int64_t id = hit.collider->sceneObject().GetInstanceID();
            if (std::find(_eventObjects.begin(), _eventObjects.end(), id) == _eventObjects.end())
                _eventObjects.push_back(id);
            const Vector3 into = hit.normal * Vector3::Dot(velocity, hit.normal);
            // Taking into off leaves the slide along the surface; the bounce adds a share of it
            // back, reversed. Velocity (3, -4, 0) on a floor with bounce 0.5 and dampen 0.5
            // becomes (3, 2, 0) and then (1.5, 1, 0).
            velocity = (velocity - into - into * collision.bounce) * (1.0f - collision.dampen);
            // A small lift off the surface, so that the next step's ray does not start on it.
            const Vector3 at = hit.point + hit.normal * 1e-3f;
            p[i] = world ? at : toLocal.MultiplyPoint3x4(at);
            v[i] = world ? velocity : toLocal.MultiplyVector(velocity);
            life[i] -= _lifetime[i] * collision.lifetimeLoss;
        }
    }
    // Backwards, because Kill fills the gap with the last particle, which this order has already
    // checked.
    for (std::size_t i = _count; i-- > 0;)
        if (!(life[i] > 0)) Kill(i);
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    out.resize(_count);
    for (std::size_t i = 0; i < _count; ++i)
        out[i] = {_position[i], _velocity[i], _remaining[i], _lifetime[i], _size[i], _color[i]};
    return static_cast<int>(_count);
}

int ParticleSystem::GetCollisionEvents(const SceneObject& other, std::vector<ParticleCollisionEvent>& out) const {
    out.clear();
    for (const ParticleCollisionEvent& e : _events) {
        const Collider* c = e.collider.get();
        if (c && &c->sceneObject() == &other) out.push_back(e);
    }
    return static_cast<int>(out.size());
}

// Handlers may destroy objects or change this system, so the targets are gathered as references
// before the first call, and _events is not read after it.
void ParticleSystem::ReportCollisions() {
    if (!collision.sendCollisionMessages || _eventObjects.empty()) return;
    // The objects hit, first hit first, each once.
    std::vector<Ref<SceneObject>> targets;
    // An object whose hit colliders are all gone finds no event here and drops out.
    for (const std::int64_t id : _eventObjects)
        for (const ParticleCollisionEvent& e : _events)
            if (const Collider* c = e.collider.get(); c && c->sceneObject().GetInstanceID() == id) {
                targets.emplace_back(&c->sceneObject());
                break;
            }
    Ref<SceneObject> self(&sceneObject());
    for (auto& target : targets) {
        SceneObject* o = target.get();
        if (!o || !o->activeInHierarchy()) continue;
        std::vector<Component*> list = o->GetComponents<Component>();
        std::vector<Ref<Component>> refs(list.begin(), list.end());
        for (auto& ref : refs) {
            Component* c = ref.get();
            SceneObject* me = self.get();
            // A handler has destroyed this system; no member may be touched from here on.
            if (!me) return;
            if (!c || !o->activeInHierarchy()) continue;
            EngineCore::Call(c, "OnParticleCollision", [&] { c->OnParticleCollision(*me); });
        }
    }
}
