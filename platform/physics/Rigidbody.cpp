/*
 * Joins a scene object to a Bullet body that is held in a BodyState and registered with
 * PhysicsWorld. Code here reaches that body through Live, which gives null while it is not
 * registered; velocities are then read from and kept in the state. Mass, gravity, kinematic,
 * centre and inertia changes are only reported to the world, and the next Live call lets it catch
 * up. Drag, rotation freeze and sleep threshold go straight to a live body. Poses pass through the
 * world, or through the Transform when there is no world.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/physics/BodyState.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
// The Bullet body, when the body takes part, with its mass and shape up to date.
btRigidBody* Live(const BodyState& s) {
    if (!s.registered || !s.body) return nullptr;
    if (s.dirty)
        if (PhysicsWorld* world = PhysicsWorld::IfExists()) world->EnsureStructure();
    // Read after EnsureStructure, since a rebuild may replace the body; for the same reason
    // callers fetch the pointer anew in each method and don't store it.
    return s.body.get();
}
// Forces wake a sleeping body; on an awake one they leave Bullet's sleep timer alone, so a body
// held still by forces (a parked car on its springs) can still fall asleep.
void Wake(btRigidBody& rb) {
    // The check matters: activate(true) on an awake body would reset its sleep timer, so a force
    // applied every step would keep it awake for good.
    if (!rb.isActive()) rb.activate(true);
}
}  // namespace

Rigidbody::Rigidbody() : _state(std::make_unique<BodyState>()) {}

Rigidbody::~Rigidbody() {
    if (_state->registered)
        if (PhysicsWorld* world = PhysicsWorld::IfExists()) world->RemoveBody(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(*this); }

void Rigidbody::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::IfExists()) world->RemoveBody(*this);
    // The velocity getters fall back to these fields once the body is out, so clearing them makes
    // a disabled body report rest.
    _state->velocity = _state->angularVelocity = Vector3::zero;
}

// ---------------------------------------------------------------------------------------------
// Settings: each one asks for a rebuild of the Bullet body before the next use.

namespace {
void Changed(Rigidbody& b) {
    if (PhysicsWorld* world = PhysicsWorld::IfExists()) world->BodyChanged(b);
}
}  // namespace

void Rigidbody::SetMass(float mass) {
    // Kept above zero because AddForce divides by the mass, and Bullet takes a mass of zero to
    // mean a static body.
    _mass = std::max(mass, 1e-6f);
    Changed(*this);
}

void Rigidbody::SetDrag(float drag) {
    // Bullet's damping is the share of velocity lost in one second, so the rate is converted: drag
    // 1 gives 1 - exp(-1) = 0.632, leaving 0.368 of the speed after a second. setDamping takes
    // both values, so the angular one is passed back unchanged.
    _drag = std::max(drag, 0.0f);
    if (btRigidBody* rb = Live(*_state))
        rb->setDamping(Mathf::Clamp01(1.0f - std::exp(-_drag)), rb->getAngularDamping());
}

void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = std::max(drag, 0.0f);
    if (btRigidBody* rb = Live(*_state))
        rb->setDamping(rb->getLinearDamping(), Mathf::Clamp01(1.0f - std::exp(-_angularDrag)));
}

void Rigidbody::SetUseGravity(bool use) {
    if (_useGravity == use) return;
    _useGravity = use;
    Changed(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    Changed(*this);  // the rebuild puts it back into the world, where it is paired afresh
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    _freezeRotation = freeze;
    if (btRigidBody* rb = Live(*_state)) {
        // A zero factor cancels later torques and contact impulses but not the spin the body
        // already has, which is why that is cleared as well.
        rb->setAngularFactor(freeze ? 0.0f : 1.0f);
        if (freeze) rb->setAngularVelocity(btVector3(0, 0, 0));
    }
}

Vector3 Rigidbody::centerOfMass() const {
    if (_centerOfMassSet) return _centerOfMass;
    // Collider changes may still be pending, so the structure is brought up to date before the
    // derived centre is read.
    if (PhysicsWorld* world = PhysicsWorld::IfExists()) world->EnsureStructure();
    const Vector3 scale = transform().lossyScale();
    // The state's centre includes the object's scale, which is divided out here: 1 m along an axis
    // scaled by 2 is 0.5 in local space. An axis with zero scale yields 0 instead of a division by
    // zero.
    auto d = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    const Vector3 c = _state->centerOfMass;
    return Vector3(d(c.x, scale.x), d(c.y, scale.y), d(c.z, scale.z));
}

void Rigidbody::SetCenterOfMass(Vector3 localCenter) {
    _centerOfMass = localCenter;
    _centerOfMassSet = true;
    Changed(*this);
}

void Rigidbody::ResetCenterOfMass() {
    _centerOfMassSet = false;
    Changed(*this);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (PhysicsWorld* world = PhysicsWorld::IfExists()) world->EnsureStructure();
    if (btRigidBody* rb = Live(*_state)) return FromBt(rb->getCenterOfMassPosition());
    return transform().TransformPoint(centerOfMass());
}

Vector3 Rigidbody::inertiaTensor() const {
    if (_inertiaSet) return _inertia;
    if (PhysicsWorld* world = PhysicsWorld::IfExists()) world->EnsureStructure();
    return _state->inertia;
}

void Rigidbody::SetInertiaTensor(Vector3 inertia) {
    _inertia = Vector3(std::max(inertia.x, 0.0f), std::max(inertia.y, 0.0f), std::max(inertia.z, 0.0f));
    _inertiaSet = true;
    Changed(*this);
}

void Rigidbody::ResetInertiaTensor() {
    _inertiaSet = false;
    Changed(*this);
}

void Rigidbody::SetSleepThreshold(float threshold) {
    _sleepThreshold = std::max(threshold, 0.0f);
    if (btRigidBody* rb = Live(*_state)) rb->setSleepingThresholds(_sleepThreshold, _sleepThreshold);
}

// ---------------------------------------------------------------------------------------------
// Motion

Vector3 Rigidbody::velocity() const {
    if (btRigidBody* rb = Live(*_state)) return FromBt(rb->getLinearVelocity());
    return _state->velocity;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    if (_isKinematic) return;
    if (btRigidBody* rb = Live(*_state)) {
        rb->setLinearVelocity(ToBt(velocity));
        // Setting zero does not wake a sleeping body. Any other value must, as Bullet does not
        // move a sleeping one.
        if (!(velocity == Vector3::zero)) rb->activate(true);
    } else {
        _state->velocity = velocity;
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (btRigidBody* rb = Live(*_state)) return FromBt(rb->getAngularVelocity());
    return _state->angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 angularVelocity) {
    if (_isKinematic) return;
    // setAngularVelocity ignores the angular factor, so a frozen body has to be handled here.
    if (_freezeRotation) angularVelocity = Vector3::zero;
    if (btRigidBody* rb = Live(*_state)) {
        rb->setAngularVelocity(ToBt(angularVelocity));
        if (!(angularVelocity == Vector3::zero)) rb->activate(true);
    } else {
        _state->angularVelocity = angularVelocity;
    }
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    // Bullet adds the spin's share, angular velocity x offset, with the offset taken from the
    // centre of mass: 2 rad/s at 1 m from the axis adds 2 m/s. Without a live body the result is
    // the stored linear velocity alone.
    if (btRigidBody* rb = Live(*_state))
        return FromBt(rb->getVelocityInLocalPoint(ToBt(worldPoint) - rb->getCenterOfMassPosition()));
    return _state->velocity;
}

Vector3 Rigidbody::GetRelativePointVelocity(Vector3 localPoint) const {
    return GetPointVelocity(transform().TransformPoint(localPoint));
}

Vector3 Rigidbody::position() const {
    Vector3 p;
    Quaternion q;
    if (PhysicsWorld* world = PhysicsWorld::IfExists())
        world->BodyPose(*this, p, q);
    else
        p = transform().position();
    return p;
}

Quaternion Rigidbody::rotation() const {
    Vector3 p;
    Quaternion q;
    if (PhysicsWorld* world = PhysicsWorld::IfExists())
        world->BodyPose(*this, p, q);
    else
        q = transform().rotation();
    return q;
}

void Rigidbody::SetPosition(Vector3 position) {
    // A teleport takes a whole pose, so the current rotation is passed along; SetRotation does the
    // same with the position.
    if (PhysicsWorld* world = PhysicsWorld::IfExists())
        world->TeleportBody(*this, position, rotation());
    else
        transform().SetPosition(position);
}

void Rigidbody::SetRotation(Quaternion rotation) {
    if (PhysicsWorld* world = PhysicsWorld::IfExists())
        world->TeleportBody(*this, position(), rotation.normalized());
    else
        transform().SetRotation(rotation);
}

void Rigidbody::MovePosition(Vector3 position) {
    // Only records the target. A second call before it is used replaces the first, and the
    // separate flags let position or rotation be set alone.
    _state->movePosition = position;
    _state->hasMovePosition = true;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    _state->moveRotation = rotation.normalized();
    _state->hasMoveRotation = true;
}

// ---------------------------------------------------------------------------------------------
// Forces

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (_isKinematic) return;
    btRigidBody* rb = Live(*_state);
    // Force and Acceleration act over a step, so they are dropped here. An impulse of 10 N s on 2
    // kg adds 5 m/s.
    if (!rb) {
        // Not in the world yet: only what changes velocity at once is kept.
        if (mode == ForceMode::Impulse) _state->velocity += force / _mass;
        if (mode == ForceMode::VelocityChange) _state->velocity += force;
        return;
    }
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            rb->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass again, so 3 m/s^2 on a 2 kg body is passed as 6 N and the
            // result does not depend on mass.
            rb->applyCentralForce(f * _mass);
            break;
        case ForceMode::Impulse:
            rb->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Bullet's force and impulse calls apply the linear factor themselves; setting the
            // velocity does not, so it is multiplied in.
            rb->setLinearVelocity(rb->getLinearVelocity() + f * rb->getLinearFactor());
            break;
    }
    Wake(*rb);
}

void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) {
    AddForce(transform().TransformDirection(localForce), mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (_isKinematic) return;
    btRigidBody* rb = Live(*_state);
    if (!rb) {
        // An impulse would need the inertia of a live body to become a spin, so only a direct
        // velocity change is kept, and not on a frozen body.
        if (mode == ForceMode::VelocityChange && !_freezeRotation) _state->angularVelocity += torque;
        return;
    }
    const btVector3 t = ToBt(torque);
    // The world inertia tensor turns an angular acceleration into the torque that makes it.
    auto inertiaTimes = [&](const btVector3& v) {
        const btMatrix3x3& basis = rb->getWorldTransform().getBasis();
        // A vector times a rotation matrix multiplies by its transpose, which is the inverse
        // rotation. The inertia is diagonal in body axes, so each axis can then be scaled alone.
        const btVector3 local = v * basis;  // into body axes
        const btVector3 inv = rb->getInvInertiaDiagLocal();
        // Dividing by the inverse inertia multiplies by the inertia: inverse 0.5 turns 3 rad/s^2
        // into 6 N m. An inverse of 0 marks an axis that cannot turn, and it gets no torque.
        const btVector3 scaled(inv.x() > 0 ? local.x() / inv.x() : 0, inv.y() > 0 ? local.y() / inv.y() : 0,
                               inv.z() > 0 ? local.z() / inv.z() : 0);
        return basis * scaled;
    };
    switch (mode) {
        case ForceMode::Force:
            rb->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            rb->applyTorque(inertiaTimes(t));
            break;
        case ForceMode::Impulse:
            rb->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            rb->setAngularVelocity(rb->getAngularVelocity() + t * rb->getAngularFactor());
            break;
    }
    Wake(*rb);
}

void Rigidbody::AddRelativeTorque(Vector3 localTorque, ForceMode mode) {
    AddTorque(transform().TransformDirection(localTorque), mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    if (_isKinematic) return;
    btRigidBody* rb = Live(*_state);
    if (!rb) {
        // Without a live body the point is ignored and AddForce decides which modes are kept.
        AddForce(force, mode);
        return;
    }
    const btVector3 f = ToBt(force);
    // Bullet wants the offset from the centre of mass in world axes; a force through that centre
    // gives zero offset torque and no turning.
    const btVector3 r = ToBt(worldPoint) - rb->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            rb->applyForce(f, r);
            break;
        case ForceMode::Acceleration:
            rb->applyForce(f * _mass, r);
            break;
        case ForceMode::Impulse:
            rb->applyImpulse(f, r);
            break;
        case ForceMode::VelocityChange:
            // Scaled by the mass, the impulse changes the linear velocity by exactly the given
            // amount, while the turn still depends on the inertia.
            rb->applyImpulse(f * _mass, r);
            break;
    }
    Wake(*rb);
}

// ---------------------------------------------------------------------------------------------
// Sleep

bool Rigidbody::IsSleeping() const {
    btRigidBody* rb = Live(*_state);
    // A body outside the world counts as awake.
    return rb && rb->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    btRigidBody* rb = Live(*_state);
    if (!rb || _isKinematic) return;
    // Cleared first, because velocity left on a sleeping body would still be reported and would
    // carry it off again on waking.
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    // Unlike Wake, this also restarts the sleep timer of a body that is already awake.
    if (btRigidBody* rb = Live(*_state)) rb->activate(true);
}
