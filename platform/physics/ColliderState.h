#pragma once
// What stands behind a Collider in the physics world (internal to the physics module).
#include <cstdint>
#include <memory>

#include <btBulletDynamicsCommon.h>

#include "platform/engine/ObjectMemory.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/PhysicsProxy.h"

class Rigidbody;

struct ColliderState {
    // One per collider, made with every cell's boxes: from the engine's object memory, beside
    // the collider itself, instead of the general heap.
    static void* operator new(std::size_t bytes) { return ObjectMemory::Allocate(bytes); }
    static void operator delete(void* memory, std::size_t bytes) noexcept { ObjectMemory::Free(memory, bytes); }

    std::unique_ptr<btCollisionShape> shape;    // the collider's shape, built for `shapeScale`
    std::unique_ptr<btCollisionObject> object;  // its own Bullet object (static, rider, character)
    std::unique_ptr<btCollisionObject> spare;   // the object it had, kept while it is out of the world
    PhysicsProxy proxy;
    Rigidbody* body = nullptr;    // the body it is part of or rides on
    int childIndex = -1;          // its place in the body's compound
    std::size_t slot = SIZE_MAX;  // its place in the world's list
    bool registered = false;      // enabled on an active object
    bool pending = false;         // registered, waiting to be attached
    bool child = false;           // part of its body's compound
    bool inWorld = false;         // its own object is in the Bullet world
    bool shapeDirty = true;
    Vector3 shapeScale = Vector3::one;
    // Pose last pushed into Bullet: world pose of a static collider; the pose relative to the
    // body of a compound child.
    Vector3 position = Vector3::zero;
    Quaternion rotation = Quaternion::identity;
    // The Transform's pose version when the pose above was compared with it: while it stands,
    // the collider has not moved and costs the step nothing.
    std::uint32_t poseVersion = 0;
    int layer = 0;
    btTransform riderOffset = btTransform::getIdentity();  // a rider's pose in its body's frame
};
// Object memory hands out blocks aligned to 16 bytes, all Bullet's poses need.
static_assert(alignof(ColliderState) <= 16);
