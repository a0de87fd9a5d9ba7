#pragma once
#include "platform/physics/Collider.h"

// A box of `size` around `center`, both in the object's local space.
class BoxCollider : public Collider {
public:
    Vector3 center() const { return _center; }
    void SetCenter(Vector3 center);
    Vector3 size() const { return _size; }
    void SetSize(Vector3 size);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return _center; }
    float ShapeVolume(const Vector3& scale) const override;

private:
    Vector3 _center = Vector3::zero;
    Vector3 _size = Vector3::one;
};
