/*
 * Builds a Bullet sphere and its volume from one scaled radius, and reports each change of centre
 * or radius through ShapeChanged.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/math/Mathf.h"

namespace {
// A sphere can't stretch, so the largest axis wins: radius 0.5 at scale (1, 2, 3) gives 1.5.
float Radius(float radius, const Vector3& scale) { return radius * std::max({scale.x, scale.y, scale.z}); }
}  // namespace

void SphereCollider::SetCenter(Vector3 center) {
    _center = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    _radius = std::fabs(radius);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& scale) const {
    return std::make_unique<btSphereShape>(Radius(_radius, scale));
}

float SphereCollider::ShapeVolume(const Vector3& scale) const {
    const float r = Radius(_radius, scale);
    return 4.0f / 3.0f * Mathf::PI * r * r * r;
}
