#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"

class btCollisionShape;
class Rigidbody;
struct ColliderState;

// The base of every collider: a shape on a scene object that bodies collide with, rays hit
// and triggers detect. A collider on the object of a Rigidbody, or below it, is part of that
// body; otherwise it is static and follows its Transform (moving the object moves it at the
// next physics step). It takes part while it is enabled on an active object; its layer is its
// object's layer.
class Collider : public Behaviour {
public:
    ~Collider() override;

    // A trigger reports OnTriggerEnter/Stay/Exit instead of colliding.
    bool isTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);

    // The body this collider belongs to, or none when it is static.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider as the physics world has it; empty while it is not
    // taking part.
    Bounds bounds() const;

    // Surface: friction coefficient and bounciness (restitution, 0..1). A body with several
    // colliders uses those of its first collider.
    float friction() const { return _friction; }
    void SetFriction(float friction);
    float bounciness() const { return _bounciness; }
    void SetBounciness(float bounciness);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Collider();

    // The Bullet shape for an object of this world scale, centred on the shape's own origin;
    // none when the collider has no usable shape yet.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const = 0;
    // Where the shape's origin sits in the object's local space (before scaling).
    virtual Vector3 ShapeCenter() const = 0;
    // Volume for this scale, used to share a body's mass among its colliders.
    virtual float ShapeVolume(const Vector3& scale) const = 0;
    // Derived colliders call this when their shape parameters change.
    void ShapeChanged();
    // A triangle mesh: never part of a body's compound, and its ray hits name their triangle.
    bool _isMesh = false;

private:
    friend class PhysicsWorld;
    friend class CharacterController;
    friend struct PhysicsAccess;

    std::unique_ptr<ColliderState> _state;
    bool _isTrigger = false;
    bool _isCharacter = false;
    float _friction = 0.6f;
    float _bounciness = 0.0f;
};
