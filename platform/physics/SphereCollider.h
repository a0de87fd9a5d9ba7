#pragma once
#include "platform/physics/Collider.h"

// A sphere of `radius` around `center` (local space; the largest scale axis scales the radius).
class SphereCollider : public Collider {
public:
    Vector3 center() const { return _center; }
    void SetCenter(Vector3 center);
    float radius() const { return _radius; }
    void SetRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return _center; }
    float ShapeVolume(const Vector3& scale) const override;

private:
    Vector3 _center = Vector3::zero;
    float _radius = 0.5f;
};
