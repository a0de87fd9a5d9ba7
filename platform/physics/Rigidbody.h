#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/ForceMode.h"

struct BodyState;

// Puts its object under the physics simulation: the colliders on the object and below it
// (down to the next Rigidbody) form one body. The body writes its pose into the Transform
// after every physics step; a pose set on the Transform by code (SetPosition, a world shift)
// teleports the body and keeps its velocity. A kinematic body is moved only by code and
// pushes dynamic bodies without being pushed. Deactivating the object takes the body out of
// the world; it comes back at rest.
//
// Angular quantities are in radians (per second); forces in newtons.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return _mass; }
    void SetMass(float mass);
    // Velocity lost per second, as a rate (0 none): v shrinks by exp(-drag) each second.
    float drag() const { return _drag; }
    void SetDrag(float drag);
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return _isKinematic; }
    void SetKinematic(bool kinematic);
    // Keeps the body from turning (contacts and torques leave its rotation alone).
    bool freezeRotation() const { return _freezeRotation; }
    void SetFreezeRotation(bool freeze);

    // Centre of mass in the object's local space; by default the volume-weighted centre of
    // its colliders.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(Vector3 localCenter);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    // Principal moments of inertia about the centre of mass (kg m^2), along the object's axes;
    // by default derived from the colliders.
    Vector3 inertiaTensor() const;
    void SetInertiaTensor(Vector3 inertia);
    void ResetInertiaTensor();

    Vector3 velocity() const;
    void SetVelocity(Vector3 velocity);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 angularVelocity);
    // Velocity of the body at a world point / at a point in the object's local space.
    Vector3 GetPointVelocity(Vector3 worldPoint) const;
    Vector3 GetRelativePointVelocity(Vector3 localPoint) const;

    // The body's pose (the object's world pose). Setting it teleports the body now, keeping
    // its velocity, and moves the Transform too.
    Vector3 position() const;
    void SetPosition(Vector3 position);
    Quaternion rotation() const;
    void SetRotation(Quaternion rotation);
    // Moves the body to this pose during the next physics step: a kinematic body sweeps there
    // (pushing what is in the way), a dynamic one is teleported.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);
    // A force at a world point: pushes and turns the body.
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);

    // A body that has been slow for two seconds falls asleep (costs nothing, keeps its pose);
    // a contact, a force or a pose set by code wakes it.
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();
    // Speed (m/s, and rad/s) below which the body may fall asleep.
    float sleepThreshold() const { return _sleepThreshold; }
    void SetSleepThreshold(float threshold);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsAccess;

    std::unique_ptr<BodyState> _state;
    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    float _sleepThreshold = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    bool _freezeRotation = false;
    bool _centerOfMassSet = false;
    bool _inertiaSet = false;
    Vector3 _centerOfMass = Vector3::zero;
    Vector3 _inertia = Vector3::one;
};
