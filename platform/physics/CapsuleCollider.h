#pragma once
#include "platform/physics/Collider.h"

// A capsule around `center`: `height` from end to end (caps included), along the local axis
// `direction` (0 X, 1 Y, 2 Z).
class CapsuleCollider : public Collider {
public:
    Vector3 center() const { return _center; }
    void SetCenter(Vector3 center);
    float radius() const { return _radius; }
    void SetRadius(float radius);
    float height() const { return _height; }
    void SetHeight(float height);
    int direction() const { return _direction; }
    void SetDirection(int axis);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return _center; }
    float ShapeVolume(const Vector3& scale) const override;

private:
    Vector3 _center = Vector3::zero;
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};
