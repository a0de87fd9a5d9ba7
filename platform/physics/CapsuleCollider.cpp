/*
 * Turns radius, height and axis into a Bullet capsule and its volume. Both go through Measure, so
 * shape and volume agree for the same scale.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/math/Mathf.h"

namespace {
// Radius and straight length of the capsule for an object scale.
void Measure(float radius, float height, int axis, const Vector3& scale, float& r, float& straight) {
    const float along = scale[axis];
    // The larger of the two cross scales counts, as the capsule stays round: radius 0.5, height 2,
    // axis 1 and scale (1, 3, 2) give r = 1 and straight = 4.
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    r = radius * across;
    // A height below two radii leaves a sphere.
    straight = std::max(0.0f, height * along - 2.0f * r);
}
}  // namespace

void CapsuleCollider::SetCenter(Vector3 center) {
    _center = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = std::fabs(radius);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = std::fabs(height);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // Measure indexes the scale with this value, so it must stay within 0 to 2.
    _direction = std::clamp(axis, 0, 2);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vector3& scale) const {
    float r = 0, straight = 0;
    Measure(_radius, _height, _direction, scale, r, straight);
    if (_direction == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
    if (_direction == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
    return std::make_unique<btCapsuleShape>(r, straight);
}

float CapsuleCollider::ShapeVolume(const Vector3& scale) const {
    float r = 0, straight = 0;
    Measure(_radius, _height, _direction, scale, r, straight);
    // A cylinder plus the two caps, which make one sphere.
    return Mathf::PI * r * r * (straight + 4.0f / 3.0f * r);
}
