/*
 * Keeps a collider's own settings and reports each change to the physics world, which works from
 * the ColliderState made with the collider. The setters store the new value first and then notify
 * the world if there is one, so a collider set up without a world simply keeps its values. The two
 * queries read that state back after the world has settled its structure.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/BulletConvert.h"
#include "platform/physics/BodyState.h"
#include "platform/physics/ColliderState.h"
#include "platform/physics/PhysicsAccess.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

Collider::Collider() : _state(std::make_unique<ColliderState>()) {}

Collider::~Collider() {
    // Normally OnDisable has taken it out already.
    if (_state->registered)
        if (PhysicsWorld* world = PhysicsWorld::IfExists()) world->RemoveCollider(*this);
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(*this); }

void Collider::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::IfExists()) world->RemoveCollider(*this);
}

void Collider::OnDestroy() { PhysicsWorld::ForgetIgnores(*this); }

// A character's capsule is always solid, so the request is ignored for it. Setting the present
// value returns early and spares the world a role change.
void Collider::SetTrigger(bool trigger) {
    if (_isTrigger == trigger || _isCharacter) return;
    _isTrigger = trigger;
    if (PhysicsWorld* world = PhysicsWorld::IfExists()) world->ColliderRoleChanged(*this);
}

void Collider::SetFriction(float friction) {
    _friction = friction < 0 ? 0 : friction;
    if (PhysicsWorld* world = PhysicsWorld::IfExists()) world->ColliderMaterialChanged(*this);
}

void Collider::SetBounciness(float bounciness) {
    _bounciness = bounciness < 0 ? 0 : (bounciness > 1 ? 1 : bounciness);
    if (PhysicsWorld* world = PhysicsWorld::IfExists()) world->ColliderMaterialChanged(*this);
}

// The dirty flag goes up before the world is told, so it is already set when the world looks at
// this collider.
void Collider::ShapeChanged() {
    _state->shapeDirty = true;
    if (PhysicsWorld* world = PhysicsWorld::IfExists()) world->ColliderShapeChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!_state->registered) return nullptr;
    // While pending, `body` has not been settled yet; attaching first keeps a newly enabled
    // collider from giving an outdated answer.
    if (_state->pending)
        if (PhysicsWorld* world = PhysicsWorld::IfExists()) world->EnsureStructure();
    return _state->body;
}

Bounds Collider::bounds() const {
    PhysicsWorld* world = PhysicsWorld::IfExists();
    if (!world || !_state->registered) return Bounds();
    world->EnsureStructure();
    const ColliderState& s = *_state;
    btVector3 min, max;
    if (s.object) {
        s.shape->getAabb(s.object->getWorldTransform(), min, max);
    } else if (s.child && s.childIndex >= 0 && s.body) {
        // A compound child has no Bullet object of its own, so its world pose is the body's pose
        // times its pose in the compound: an unrotated body at x = 10 with a child at x = 2 gives
        // 12.
        const BodyState& b = PhysicsAccess::State(*s.body);
        if (!b.inWorld) return Bounds();
        const btTransform pose = b.body->getWorldTransform() * b.compound->getChildTransform(s.childIndex);
        s.shape->getAabb(pose, min, max);
    } else {
        return Bounds();
    }
    Bounds out;
    out.SetMinMax(FromBt(min), FromBt(max));
    return out;
}
