#pragma once
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionFlags.h"

// A walking capsule moved by code, not by forces: Move sweeps it through the world and slides
// it along what it meets, climbs steps up to stepOffset and walkable slopes up to slopeLimit,
// and stands on the ground. The capsule stays upright whatever the object's rotation. It is a
// collider too: rays hit it, triggers detect it, dynamic bodies bump into it.
class CharacterController : public Collider {
public:
    CharacterController();

    // Capsule, in the object's local space (scale is not applied).
    Vector3 center() const { return _center; }
    void SetCenter(Vector3 center);
    float radius() const { return _radius; }
    void SetRadius(float radius);
    float height() const { return _height; }
    void SetHeight(float height);

    float slopeLimit = 45.0f;  // degrees; steeper ground counts as a wall
    float stepOffset = 0.3f;   // highest ledge it steps onto
    float skinWidth = 0.02f;   // gap it keeps to what it touches

    // Moves by `motion` (metres, world space) as far as the world lets it; returns which sides
    // touched something.
    CollisionFlags Move(Vector3 motion);
    // Walks at `speed` (m/s; its y is ignored) for Time::deltaTime with gravity; returns
    // whether it stands on the ground afterwards.
    bool SimpleMove(Vector3 speed);

    bool isGrounded() const { return _grounded; }
    CollisionFlags collisionFlags() const { return _flags; }
    // Displacement of the last Move divided by Time::deltaTime.
    Vector3 velocity() const { return _velocity; }

    void OnDisable() override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return _center; }
    float ShapeVolume(const Vector3& scale) const override;

private:
    Vector3 _center{0.0f, 1.0f, 0.0f};
    float _radius = 0.5f;
    float _height = 2.0f;
    bool _grounded = false;
    CollisionFlags _flags = CollisionFlags::None;
    Vector3 _velocity = Vector3::zero;
    float _fallSpeed = 0.0f;  // SimpleMove's vertical speed, m/s (negative falls)
};
