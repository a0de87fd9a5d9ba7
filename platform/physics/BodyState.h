#pragma once
// What stands behind a Rigidbody in the physics world (internal to the physics module).
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/PhysicsProxy.h"

class Collider;

struct BodyState {
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    PhysicsProxy proxy;
    std::vector<Collider*> children;       // colliders that make up the body
    std::vector<Collider*> compoundOrder;  // the children with a shape, in compound order
    std::vector<Collider*> riders;         // triggers and meshes that follow the body
    // Shapes of children that left; the compound refers to them until it is rebuilt.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
    std::size_t slot = SIZE_MAX;
    bool registered = false;
    bool inWorld = false;
    bool dirty = true;                     // compound or mass properties to rebuild
    bool wasActive = true;                 // awake after the previous step
    Vector3 centerOfMass = Vector3::zero;  // in the body's frame: turned with the object, unscaled
    Vector3 inertia = Vector3::zero;       // as given to Bullet
    // Pose last written to (or read from) the Transform; a difference means code moved it.
    Vector3 position = Vector3::zero;
    Quaternion rotation = Quaternion::identity;
    std::uint32_t poseVersion = 0;  // the Transform's pose version when last compared
    // Velocity to start with when the body enters the world.
    Vector3 velocity = Vector3::zero;
    Vector3 angularVelocity = Vector3::zero;
    // Before the last step, for the relative velocity of collisions.
    btVector3 velocityBefore{0, 0, 0};
    btVector3 angularVelocityBefore{0, 0, 0};
    // MovePosition / MoveRotation for the next step.
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vector3 movePosition = Vector3::zero;
    Quaternion moveRotation = Quaternion::identity;
    bool moved = false;  // a kinematic sweep is under way: write it back
    Vector3 movedPosition = Vector3::zero;
    Quaternion movedRotation = Quaternion::identity;
};
