#pragma once
#include <vector>

#include "platform/physics/ContactPoint.h"
#include "platform/math/Vector3.h"

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

// A collision as reported to Component::OnCollisionEnter of one side ("this"). Pointers are
// valid for the duration of the call.
struct Collision {
    Collider* collider = nullptr;        // the other collider
    Rigidbody* rigidbody = nullptr;      // the other collider's body, none when it is static
    Collider* thisCollider = nullptr;    // this side's collider
    std::vector<ContactPoint> contacts;  // normals point from the other collider towards this one
    Vector3 relativeVelocity;            // the other side's velocity minus this side's, at the
                                         // contact, just before the step that brought them together
    Vector3 impulse;                     // total impulse the contact applied to this side

    SceneObject& sceneObject() const;  // the other collider's object
    Transform& transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts[static_cast<std::size_t>(index)]; }
};
