#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

// Scalar helpers used all over the game. Angles are in degrees unless a name says otherwise.
//
// Min, Max, Clamp and Abs keep integers as integers when every argument is an integer and work
// in float otherwise, so mixed calls such as Mathf::Max(0, speed) need no casts.
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest positive float (a denormal), as game code expects of "epsilon".
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    template <class... T>
    using Result = std::conditional_t<(std::is_integral_v<T> && ...), std::common_type_t<T...>, float>;

    template <class T>
    requires std::is_arithmetic_v<T>
    static constexpr Result<T> Abs(T v) { return v < T(0) ? Result<T>(-v) : Result<T>(v); }
    template <class A, class B>
    requires std::is_arithmetic_v<A> && std::is_arithmetic_v<B>
    static constexpr Result<A, B> Min(A a, B b) {
        using R = Result<A, B>;
        return R(a) < R(b) ? R(a) : R(b);
    }
    template <class A, class B>
    requires std::is_arithmetic_v<A> && std::is_arithmetic_v<B>
    static constexpr Result<A, B> Max(A a, B b) {
        using R = Result<A, B>;
        return R(a) > R(b) ? R(a) : R(b);
    }
    template <class V, class A, class B>
    requires std::is_arithmetic_v<V> && std::is_arithmetic_v<A> && std::is_arithmetic_v<B>
    static constexpr Result<V, A, B> Clamp(V value, A min, B max) {
        using R = Result<V, A, B>;
        R v = R(value);
        if (v < R(min)) return R(min);
        if (v > R(max)) return R(max);
        return v;
    }

    // 1 for zero and positive values, -1 for negative ones.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
    static constexpr float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    // Lerp along the shorter way round the circle.
    static float LerpAngle(float a, float b, float t);
    // Steps towards target by at most maxDelta, never past it (a negative maxDelta moves away).
    static float MoveTowards(float current, float target, float maxDelta);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // Shortest signed difference target - current, in (-180, 180].
    static float DeltaAngle(float current, float target);
    // Wraps t into [0, length).
    static float Repeat(float t, float length);
    // Goes 0 -> length -> 0 as t increases.
    static float PingPong(float t, float length);
    // Hermite ease from `from` to `to`, t clamped to [0, 1].
    static float SmoothStep(float from, float to, float t);
    // Critically damped spring towards target reaching it in about smoothTime seconds; never
    // overshoots. currentVelocity is the caller's state between calls.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed = Infinity, float deltaTime = 1.0f / 60.0f);
    // Equal up to float rounding (relative 1e-6, with a tiny absolute floor).
    static bool Approximately(float a, float b);

    static float Sqrt(float f) { return std::sqrt(f); }
    static float Sin(float radians) { return std::sin(radians); }
    static float Cos(float radians) { return std::cos(radians); }
    static float Tan(float radians) { return std::tan(radians); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float f) { return std::exp(f); }
    static float Log(float f) { return std::log(f); }
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    static float Log10(float f) { return std::log10(f); }
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    // The *ToInt conversions saturate at the int range; NaN gives 0.
    static int FloorToInt(float f);
    static int CeilToInt(float f);
    // Halfway values go to the even neighbour: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
    static float Round(float f);
    static int RoundToInt(float f);
    static double RoundHalfEven(double d);
};
