#pragma once
#include "platform/engine/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"

// One particle's hit in the last step: where it met the surface, the surface normal there
// and the particle's velocity just before (world space), and what it hit.
struct ParticleCollisionEvent {
    Vector3 intersection;
    Vector3 normal;
    Vector3 velocity;
    Ref<Collider> collider;
};
