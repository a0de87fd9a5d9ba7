/*
 * Holds the Vector3 operations that need runtime checks, square roots, trigonometry or the
 * VectorMotion templates; results come back by value, and SmoothDamp also updates the caller's
 * velocity.
 */
#include "platform/math/Vector3.h"

#include <cassert>

#include "platform/math/VectorMotion.h"

namespace {
// A length, not a squared length; at or below it a division would turn rounding noise into a
// direction.
constexpr float kNormalizeEpsilon = 1e-5f;
}

float& Vector3::operator[](int i) {
    assert(i >= 0 && i < 3);
    return i == 0 ? x : (i == 1 ? y : z);
}

float Vector3::operator[](int i) const {
    assert(i >= 0 && i < 3);
    return i == 0 ? x : (i == 1 ? y : z);
}

Vector3 Vector3::normalized() const {
    float len = magnitude();
    // A NaN length fails this comparison too and gives zero.
    return len > kNormalizeEpsilon ? *this / len : zero;
}

float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    return VectorMotion::MoveTowards(current, target, maxDistanceDelta);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    return VectorMotion::SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    // atan2 keeps small angles accurate where acos of the dot product would not; a zero vector
    // gives atan2(0, 0) == 0.
    return std::atan2(Cross(from, to).magnitude(), Dot(from, to)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // Just the sign is used, so axis need not be unit length. From right to forward about up, the
    // cross product is (0, -1, 0), s is -1 and the result -90.
    float s = Dot(axis, Cross(from, to));
    return Angle(from, to) * (s < 0.0f ? -1.0f : 1.0f);
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    float sq = onNormal.sqrMagnitude();
    if (sq < 1e-15f) return zero;
    // With v (3, 4, 0) and onNormal (2, 0, 0) this is 6 / 4 = 1.5 times the normal: (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    float sq = v.sqrMagnitude();
    // The root is taken just when the vector is too long.
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

bool Vector3::Equals(Vector3 a, Vector3 b, float eps) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}
