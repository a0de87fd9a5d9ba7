#include "platform/math/Vector2.h"

#include <cassert>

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
    return len > kNormalizeEpsilon ? *this / len : zero;
}

float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    Vector2 delta = target - current;
    float dist = delta.magnitude();
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + delta / dist * maxDistanceDelta;
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float k = omega * deltaTime;
    float decay = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
    Vector2 originalTarget = target;
    Vector2 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;
    Vector2 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector2 output = target + (change + temp) * decay;
    // Never step past the real target.
    if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        currentVelocity = zero;
    }
    return output;
}

float Vector2::Angle(Vector2 from, Vector2 to) { return std::fabs(SignedAngle(from, to)); }

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // atan2 keeps small angles accurate; a zero vector gives atan2(0, 0) == 0.
    return std::atan2(from.x * to.y - from.y * to.x, Dot(from, to)) * Mathf::Rad2Deg;
}

Vector2 Vector2::Reflect(Vector2 inDirection, Vector2 inNormal) {
    return inDirection - 2.0f * Dot(inNormal, inDirection) * inNormal;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

bool Vector2::Equals(Vector2 a, Vector2 b, float eps) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps;
}
