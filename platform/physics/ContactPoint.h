#pragma once
#include "platform/math/Vector3.h"

class Collider;

// One point of contact between two colliders, as seen from one of them ("this").
struct ContactPoint {
    Vector3 point;         // world position, midway between the two surfaces
    Vector3 normal;        // from the other collider towards this one
    float separation = 0;  // negative when the colliders overlap
    float impulse = 0;     // newton seconds the solver applied at this point
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};
