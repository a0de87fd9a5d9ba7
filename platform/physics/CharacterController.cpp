#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/ColliderState.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

// One sweep of the capsule: moves `position` along `motion` until something in front blocks
// it, keeping `skin` from the surface. Returns whether something blocked it.
bool Sweep(PhysicsWorld& world, const btConvexShape& shape, const PhysicsWorld::Filter& base, Vector3 center,
           float skin, Vector3& position, const Vector3& motion, RaycastHit& hit) {
    const float length = motion.magnitude();
    if (length < 1e-6f) return false;
    const Vector3 direction = motion / length;
    PhysicsWorld::Filter filter = base;
    filter.opposing = direction;
    if (!world.ConvexCast(shape, position + center, direction, length + skin, filter, &hit)) {
        position += motion;
        return false;
    }
    position += direction * std::clamp(hit.distance - skin, 0.0f, length);
    return true;
}

}  // namespace

CharacterController::CharacterController() { _isCharacter = true; }

void CharacterController::SetCenter(Vector3 center) {
    _center = center;
    ShapeChanged();
}

void CharacterController::SetRadius(float radius) {
    _radius = std::fabs(radius);
    ShapeChanged();
}

void CharacterController::SetHeight(float height) {
    _height = std::fabs(height);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CharacterController::BuildShape(const Vector3&) const {
    return std::make_unique<btCapsuleShape>(_radius, std::max(0.0f, _height - 2.0f * _radius));
}

float CharacterController::ShapeVolume(const Vector3&) const {
    const float straight = std::max(0.0f, _height - 2.0f * _radius);
    return Mathf::PI * _radius * _radius * (straight + 4.0f / 3.0f * _radius);
}

void CharacterController::OnDisable() {
    Collider::OnDisable();
    _grounded = false;
    _velocity = Vector3::zero;
    _fallSpeed = 0;
}

CollisionFlags CharacterController::Move(Vector3 motion) {
    _flags = CollisionFlags::None;
    PhysicsWorld* world = PhysicsWorld::IfExists();
    if (!world || !isActiveAndEnabled()) return _flags;
    world->EnsureStructure();
    const ColliderState& state = *_state;
    if (!state.object || !state.shape) return _flags;
    const auto& shape = static_cast<const btConvexShape&>(*state.shape);

    PhysicsWorld::Filter filter;
    filter.layerMask = static_cast<int>(PhysicsWorld::layerMasks[static_cast<std::size_t>(state.layer)]);
    filter.triggers = false;
    filter.ignoreObject = state.object.get();
    filter.self = this;
    const float skin = std::max(skinWidth, 1e-4f);
    const float walkable = std::cos(slopeLimit * Mathf::Deg2Rad);

    Transform& t = transform();
    const Vector3 start = t.position();
    // What moved into the capsule since last time pushes it out first.
    Vector3 position = start + world->CharacterPenetration(*this, start);

    const Vector3 horizontal(motion.x, 0.0f, motion.z);
    const float rise = std::max(motion.y, 0.0f);
    const float fall = std::max(-motion.y, 0.0f);
    const float stepRoom = (_grounded && horizontal.sqrMagnitude() > 1e-12f) ? std::max(stepOffset, 0.0f) : 0.0f;
    RaycastHit hit;

    // 1. Up: the rising part of the motion, plus room to step over a ledge.
    float steppedUp = 0;
    if (rise + stepRoom > 0) {
        const float before = position.y;
        const bool blocked = Sweep(*world, shape, filter, _center, skin, position, Vector3(0, rise + stepRoom, 0), hit);
        const float climbed = position.y - before;
        if (blocked && climbed < rise) _flags |= CollisionFlags::Above;
        steppedUp = std::max(0.0f, climbed - rise);
    }

    // 2. Along: slide along what is in the way. Walls are taken as upright so that pushing
    // into one never lifts the capsule; walkable slopes are climbed.
    Vector3 remaining = horizontal;
    for (int round = 0; round < 4 && remaining.sqrMagnitude() > 1e-10f; ++round) {
        const Vector3 before = position;
        if (!Sweep(*world, shape, filter, _center, skin, position, remaining, hit)) break;
        Vector3 normal = hit.normal;
        if (normal.y >= walkable) {
            _flags |= CollisionFlags::Below;
        } else if (normal.y <= -walkable) {
            _flags |= CollisionFlags::Above;
        } else {
            _flags |= CollisionFlags::Sides;
            normal.y = 0;
            normal = normal.normalized();
            if (normal == Vector3::zero) break;
        }
        const Vector3 left = remaining - (position - before);
        remaining = left - normal * std::min(0.0f, Vector3::Dot(left, normal));
    }

    // 3. Down: back down by the step room and the falling part; snap onto ground within two
    // skins so that walking over small dips keeps it grounded.
    bool grounded = false;
    const float drop = steppedUp + fall;
    const float probe = drop + 2.0f * skin;
    PhysicsWorld::Filter down = filter;
    down.opposing = Vector3::down;
    if (world->ConvexCast(shape, position + _center, Vector3::down, probe + skin, down, &hit)) {
        const float travel = std::clamp(hit.distance - skin, 0.0f, probe);
        position.y -= travel;
        // Landing on a kerb's edge after stepping up: the contact leans, but the top beyond
        // it is flat ground.
        bool ledge = false;
        if (hit.normal.y < walkable && steppedUp > 0 && horizontal.sqrMagnitude() > 1e-12f) {
            PhysicsWorld::Filter plain = filter;
            plain.opposing = Vector3::zero;
            RaycastHit under;
            const Vector3 beyond = hit.point + horizontal.normalized() * 0.02f + Vector3(0, 0.05f, 0);
            const float foot = start.y + _center.y - _height / 2;  // the capsule's bottom before the move
            ledge = world->Raycast(beyond, Vector3::down, 0.1f, plain, &under) && under.normal.y >= walkable &&
                    under.point.y <= foot + stepOffset + skin;
        }
        if (hit.normal.y >= walkable || ledge) {
            grounded = true;
            _flags |= CollisionFlags::Below;
        } else {
            // Too steep to stand on: slide down along it with what is left of the fall.
            _flags |= CollisionFlags::Sides;
            const float left = std::max(0.0f, drop - travel);
            Vector3 along = Vector3::down * left;
            along = along - hit.normal * Vector3::Dot(along, hit.normal);
            Sweep(*world, shape, filter, _center, skin, position, along, hit);
        }
    } else {
        position.y -= drop;
    }

    t.SetPosition(position);
    world->PlaceCharacter(*this, t.position());
    _grounded = grounded;
    _velocity = Time::deltaTime > 0 ? (t.position() - start) / Time::deltaTime : Vector3::zero;
    return _flags;
}

bool CharacterController::SimpleMove(Vector3 speed) {
    const float dt = Time::deltaTime;
    if (_grounded && _fallSpeed < 0) _fallSpeed = 0;
    _fallSpeed += Physics::gravity.y * dt;
    Move(Vector3(speed.x * dt, _fallSpeed * dt, speed.z * dt));
    if (_grounded || (HasFlag(_flags, CollisionFlags::Above) && _fallSpeed > 0)) _fallSpeed = 0;
    return _grounded;
}
