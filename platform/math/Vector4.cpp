/*
 * Vector4 operations that treat all four components alike, so w counts in lengths, projections and
 * comparisons.
 */
#include "platform/math/Vector4.h"

#include <cassert>

#include "platform/math/VectorMotion.h"

float& Vector4::operator[](int i) {
    assert(i >= 0 && i < 4);
    return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
}

float Vector4::operator[](int i) const {
    assert(i >= 0 && i < 4);
    return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
}

Vector4 Vector4::normalized() const {
    float len = magnitude();
    // A NaN length fails the comparison and gives zero too.
    return len > 1e-5f ? *this / len : zero;
}

Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
    return VectorMotion::MoveTowards(current, target, maxDistanceDelta);
}

Vector4 Vector4::Project(Vector4 a, Vector4 b) {
    float sq = b.sqrMagnitude();
    // Keeps the division below from blowing up on a b with almost no length.
    if (sq < 1e-15f) return zero;
    // Dividing by the squared length cancels b's scale, so b need not be normalized.
    return b * (Dot(a, b) / sq);
}

bool Vector4::Equals(Vector4 a, Vector4 b, float eps) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps &&
           std::fabs(a.w - b.w) <= eps;
}
