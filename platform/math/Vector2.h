/*
 * Provides a small two-float value type whose operators work component by component. Compound
 * operators change the vector in place and return it for chaining; the binary ones take copies and
 * return a new vector. Longer operations are only declared here, and the named constants are
 * defined after the struct, once the type is complete.
 */
#pragma once

#include <cmath>

#include "platform/math/Mathf.h"

// Declared only, so this header need not include Vector3.h. Code that uses the converting
// constructor must include that header itself.
struct Vector3;

// A 2D vector (screen and UI positions, map coordinates). x right, y up.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // Takes x and y, drops z. Defined in Vector3.h.
    explicit constexpr Vector2(const Vector3& v);

    // These cannot be constexpr members here, because the type is still incomplete inside its own
    // body.
    static const Vector2 zero, one, up, down, left, right;

    // Index 0 is x and 1 is y; anything else trips an assert.
    float& operator[](int i);
    float operator[](int i) const;

    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root when only comparing lengths; the limit must then be squared too: (3,
    // 4) gives 25 against 5 * 5.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    // Unit length in the same direction; a (near) zero vector stays zero.
    Vector2 normalized() const;
    void Normalize() { *this = normalized(); }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b);
    // t is clamped to [0, 1], so the result stays between a and b; LerpUnclamped extrapolates.
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t);
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    // currentVelocity is a non-const reference, so the caller must supply a variable. The default
    // deltaTime assumes a fixed step of 1/60; callers stepping at another rate must pass their
    // own.
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed = Mathf::Infinity, float deltaTime = 1.0f / 60.0f);
    // Unsigned angle in degrees, [0, 180]; 0 if either vector is zero.
    static float Angle(Vector2 from, Vector2 to);
    // Signed angle in degrees, positive counter-clockwise (from +x towards +y).
    static float SignedAngle(Vector2 from, Vector2 to);
    // inNormal must be unit length, since it is used as given; a longer one overshoots the
    // mirrored direction.
    static Vector2 Reflect(Vector2 inDirection, Vector2 inNormal);
    // Rotated 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    // Works per component, so the result may equal neither input: Min of (1, 5) and (3, 2) is (1,
    // 2).
    static constexpr Vector2 Min(Vector2 a, Vector2 b);
    static constexpr Vector2 Max(Vector2 a, Vector2 b);
    // Shortens a vector longer than maxLength and returns others unchanged.
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    void Scale(Vector2 s) {
        x *= s.x;
        y *= s.y;
    }
    // Component-wise |a - b| <= eps.
    static bool Equals(Vector2 a, Vector2 b, float eps = 1e-5f);

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // A zero s is not checked and gives infinities or NaN under IEEE floats, so callers test the
    // divisor first, as normalized() does.
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
    // Exact comparison; use Equals for a tolerance.
    friend constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
};

// t = 0 returns a for finite input, while t = 1 may miss b by a rounding error. From (0, 0) to
// (10, 20), t = 1.5 gives (15, 30).
inline constexpr Vector2 Vector2::LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
inline constexpr Vector2 Vector2::Min(Vector2 a, Vector2 b) { return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y}; }
inline constexpr Vector2 Vector2::Max(Vector2 a, Vector2 b) { return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y}; }

// inline lets each source file that includes this header share one definition. The constexpr
// constructor makes the values compile-time initialised, so other static initialisers can use
// them.
inline const Vector2 Vector2::zero{0.0f, 0.0f};
inline const Vector2 Vector2::one{1.0f, 1.0f};
inline const Vector2 Vector2::up{0.0f, 1.0f};
inline const Vector2 Vector2::down{0.0f, -1.0f};
inline const Vector2 Vector2::left{-1.0f, 0.0f};
inline const Vector2 Vector2::right{1.0f, 0.0f};
