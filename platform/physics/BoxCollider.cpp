/*
 * Builds the Bullet box and its volume from the size times the object's scale; the centre stays
 * out of the shape and is handed over by ShapeCenter.
 */
#include "platform/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletConvert.h"

void BoxCollider::SetCenter(Vector3 center) {
    _center = center;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 size) {
    // Signs are dropped, so (-2, 1, 1) is stored as (2, 1, 1).
    _size = Vector3(std::fabs(size.x), std::fabs(size.y), std::fabs(size.z));
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& scale) const {
    const Vector3 half = Vector3::Scale(_size, scale) * 0.5f;
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // Bullet keeps its margin inside the box; a thin box needs a thinner one.
    const float smallest = std::min({half.x, half.y, half.z});
    // With a smallest half extent of 0.01 the margin is at most 0.005.
    box->setMargin(std::min(box->getMargin(), smallest * 0.5f));
    return box;
}

float BoxCollider::ShapeVolume(const Vector3& scale) const {
    const Vector3 s = Vector3::Scale(_size, scale);
    return s.x * s.y * s.z;
}
