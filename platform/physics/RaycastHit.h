#pragma once
#include "platform/math/Vector3.h"

class Collider;
class Rigidbody;
class Transform;

// What a ray or sphere cast found. The collider pointer is valid until that collider is
// destroyed; keep a Ref<Collider> to hold on to it longer.
struct RaycastHit {
    Vector3 point;       // where the ray met the surface (the contact point of a sphere cast)
    Vector3 normal;      // surface normal there, facing the caster
    float distance = 0;  // along the cast direction from its origin
    Collider* collider = nullptr;
    int triangleIndex = -1;  // the triangle of a MeshCollider that was hit, else -1

    // The body the collider belongs to, or none for a static collider.
    Rigidbody* rigidbody() const;
    Transform* transform() const;
};
