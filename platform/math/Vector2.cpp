/*
 * Holds the longer 2D vector operations: normalising, angles, reflection, length clamping and
 * tolerant comparison. Lerp clamps t and hands over to LerpUnclamped, while MoveTowards and
 * SmoothDamp forward to VectorMotion.
 */
#include "platform/math/Vector2.h"

#include <cassert>

#include "platform/math/VectorMotion.h"

namespace {
constexpr float kNormalizeEpsilon = 1e-5f;
}

float& Vector2::operator[](int i) {
    assert(i >= 0 && i < 2);
    return i == 0 ? x : y;
}

float Vector2::operator[](int i) const {
    assert(i >= 0 && i < 2);
    return i == 0 ? x : y;
}

Vector2 Vector2::normalized() const {
    float len = magnitude();
    // Very short vectors have no reliable direction, so they become zero instead of being divided
    // by a tiny length.
    return len > kNormalizeEpsilon ? *this / len : zero;
}

float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    return VectorMotion::MoveTowards(current, target, maxDistanceDelta);
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    return VectorMotion::SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float Vector2::Angle(Vector2 from, Vector2 to) { return std::fabs(SignedAngle(from, to)); }

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // atan2 keeps small angles accurate; a zero vector gives atan2(0, 0) == 0.
    return std::atan2(from.x * to.y - from.y * to.x, Dot(from, to)) * Mathf::Rad2Deg;
}

Vector2 Vector2::Reflect(Vector2 inDirection, Vector2 inNormal) {
    // Removes the component along the normal twice: (1, -1) against (0, 1) has dot -1 and becomes
    // (1, 1).
    return inDirection - 2.0f * Dot(inNormal, inDirection) * inNormal;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    float sq = v.sqrMagnitude();
    // Comparing squares spares vectors within the limit the square root. A zero vector never gets
    // here, so the division has a nonzero length.
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

bool Vector2::Equals(Vector2 a, Vector2 b, float eps) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps;
}
