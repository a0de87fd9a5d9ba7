/*
 * Gives the physics module one narrow passage to the private and protected members of colliders
 * and bodies, which name this struct as a friend, so that its helpers need no friendship of their
 * own. It holds no data and only forwards.
 */
#pragma once
// The physics module's own way into the private parts of colliders and bodies (internal).
#include <memory>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

struct BodyState;
struct ColliderState;

struct PhysicsAccess {
    // The result is writable even though the collider is const, because constness does not pass
    // through the owning pointer.
    static ColliderState& State(const Collider& c) { return *c._state; }
    static BodyState& State(const Rigidbody& b) { return *b._state; }
    static bool IsCharacter(const Collider& c) { return c._isCharacter; }
    static bool IsMesh(const Collider& c) { return c._isMesh; }
    // The caller owns the new shape and must handle null, which a MeshCollider without triangles
    // returns.
    static std::unique_ptr<btCollisionShape> BuildShape(const Collider& c, const Vector3& scale) {
        return c.BuildShape(scale);
    }
    static Vector3 Center(const Collider& c) { return c.ShapeCenter(); }
    static float Volume(const Collider& c, const Vector3& scale) { return c.ShapeVolume(scale); }
    static bool CenterOfMassSet(const Rigidbody& b) { return b._centerOfMassSet; }
    static Vector3 CenterOfMass(const Rigidbody& b) { return b._centerOfMass; }
    static bool InertiaSet(const Rigidbody& b) { return b._inertiaSet; }
    static Vector3 Inertia(const Rigidbody& b) { return b._inertia; }
};
