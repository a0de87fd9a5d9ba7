#include "platform/math/Mathf.h"

#include <climits>

namespace {

// Float to int without the undefined behaviour of an out-of-range cast.
int SaturateToInt(float f) {
    if (std::isnan(f)) return 0;
    // 2^31 is exactly representable; INT_MAX is not.
    if (f >= 2147483648.0f) return INT_MAX;
    if (f <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(f);
}

template <class T>
T RoundHalfToEven(T v) {
    if (!std::isfinite(v)) return v;
    T down = std::floor(v);
    // Exact: the fraction of a float is representable in the same type.
    T frac = v - down;
    if (frac > T(0.5)) return down + T(1);
    if (frac < T(0.5)) return down;
    return std::fmod(down, T(2)) == T(0) ? down : down + T(1);
}

}  // namespace

float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::Repeat(float t, float length) {
    float r = t - std::floor(t / length) * length;
    // Rounding can land exactly on length (e.g. a tiny negative t); keep the half-open range.
    if (r >= length) r -= length;
    return Clamp(r, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Pade-style approximation of exp(-x), good for the step sizes a game uses.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never step past the real target.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        currentVelocity = 0.0f;
    }
    return output;
}

bool Mathf::Approximately(float a, float b) {
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

int Mathf::FloorToInt(float f) { return SaturateToInt(std::floor(f)); }
int Mathf::CeilToInt(float f) { return SaturateToInt(std::ceil(f)); }
float Mathf::Round(float f) { return RoundHalfToEven(f); }
int Mathf::RoundToInt(float f) { return SaturateToInt(RoundHalfToEven(f)); }
double Mathf::RoundHalfEven(double d) { return RoundHalfToEven(d); }
