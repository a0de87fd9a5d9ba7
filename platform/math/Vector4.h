/*
 * Defines a four-float value type whose arithmetic is inline and mostly constexpr, with the longer
 * operations left to the source file. It also supplies the body of Vector3's constructor from a
 * Vector4, which Vector3.h can only declare because Vector4 is incomplete there. Code that makes
 * that conversion therefore has to include this header. No operation gives w special treatment: it
 * is added, scaled and measured like x, y and z.
 */
#pragma once

#include <cmath>

#include "platform/math/Vector3.h"

// A 4D vector: homogeneous points and matrix columns.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // A direction by default (w = 0); pass w = 1 for a point.
    explicit constexpr Vector4(Vector3 v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}

    // Only declared here, because the type is still incomplete inside its own body; the
    // definitions follow the struct.
    static const Vector4 zero, one;

    float& operator[](int i);
    float operator[](int i) const;

    // w counts too: (3, 4, 0, 1) has length sqrt(26), not 5.
    float magnitude() const { return std::sqrt(x * x + y * y + z * z + w * w); }
    // Saves the square root; compare it with a squared limit.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    // Unit length in the same direction; a (near) zero vector stays zero.
    Vector4 normalized() const;
    void Normalize() { *this = normalized(); }

    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(Vector4 a, Vector4 b) { return (a - b).magnitude(); }
    // t is held to [0, 1], so 1.5 acts as 1.
    static Vector4 Lerp(Vector4 a, Vector4 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // t is not limited: from 0 to 2, a t of 1.5 gives 3 in that component.
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
    // Returns target itself once it is within the step, so repeated calls with a positive step
    // settle exactly on it.
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta);
    // Part of a along b; a (near) zero b gives zero.
    static Vector4 Project(Vector4 a, Vector4 b);
    static constexpr Vector4 Min(Vector4 a, Vector4 b);
    static constexpr Vector4 Max(Vector4 a, Vector4 b);
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
    // Component-wise |a - b| <= eps.
    static bool Equals(Vector4 a, Vector4 b, float eps = 1e-5f);

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    // w is summed as well: a point (w = 1) plus a direction (w = 0) stays a point, while two
    // points give w = 2.
    constexpr Vector4& operator+=(Vector4 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    constexpr Vector4& operator-=(Vector4 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    constexpr Vector4& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    constexpr Vector4& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
        return *this;
    }
    friend constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
    friend constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
    friend constexpr Vector4 operator*(Vector4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
    friend constexpr Vector4 operator*(float s, Vector4 a) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
    friend constexpr Vector4 operator/(Vector4 a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
    // Exact comparison; use Equals for a tolerance.
    friend constexpr bool operator==(Vector4 a, Vector4 b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
};

// Does not divide by w: (2, 4, 6, 2) becomes (2, 4, 6).
inline constexpr Vector3::Vector3(const Vector4& v) : x(v.x), y(v.y), z(v.z) {}

// Each component is picked on its own, so the result may mix a and b; if either value is NaN, b's
// is taken.
inline constexpr Vector4 Vector4::Min(Vector4 a, Vector4 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z, a.w < b.w ? a.w : b.w};
}
inline constexpr Vector4 Vector4::Max(Vector4 a, Vector4 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z, a.w > b.w ? a.w : b.w};
}

// The constexpr constructor makes these constant-initialized, so other static initializers can
// read them.
inline const Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline const Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};
