#pragma once

#include "platform/math/Vector3.h"

// A rotation as a unit quaternion (x, y, z vector part, w scalar part).
//
// Conventions: the world is left-handed with Y up (right +X, up +Y, forward +Z). A positive
// angle about an axis turns clockwise when seen from the axis tip looking back at the origin
// (the left-hand rule): AngleAxis(90, up) * forward == right, AngleAxis(90, right) * forward
// == down, AngleAxis(90, forward) * right == up.
// Euler angles are applied Z first, then X, then Y (roll, pitch, yaw):
//   Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
// a * b is the rotation that applies b first, then a.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static const Quaternion identity;

    float& operator[](int i);
    float operator[](int i) const;

    // Degrees.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
    // The Euler angles that rebuild this rotation, each in [0, 360). At pitch +-90 the roll is
    // folded into the yaw (z == 0).
    Vector3 eulerAngles() const;

    // Rotation by angle degrees about axis (need not be unit length; a zero axis gives identity).
    static Quaternion AngleAxis(float angle, Vector3 axis);
    // angle in [0, 360], axis unit length ((1, 0, 0) for the identity).
    void ToAngleAxis(float& angle, Vector3& axis) const;
    // Rotation whose forward (+Z) points along forward and whose up is as close to upwards as
    // possible. Identity for a zero forward; when forward is parallel to upwards some
    // perpendicular up is chosen.
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up);
    // Shortest rotation that turns direction from into direction to.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static Quaternion Inverse(Quaternion q);
    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations, [0, 180].
    static float Angle(Quaternion a, Quaternion b);
    // Spherical interpolation along the shorter arc; t clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Normalised linear interpolation along the shorter arc; t clamped to [0, 1].
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    // Turns from towards to by at most maxDegreesDelta, never past it.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
    static Quaternion Normalize(Quaternion q);
    Quaternion normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }
    // Same rotation within eps (q and -q count as the same rotation).
    static bool Equals(Quaternion a, Quaternion b, float eps = 1e-5f);

    friend Quaternion operator*(Quaternion a, Quaternion b);
    // Rotates v; q must be unit length (as every factory here returns).
    friend Vector3 operator*(Quaternion q, Vector3 v);
    // Same rotation up to float rounding (|dot| above 1 - 1e-6; q and -q are equal), not
    // component-exact.
    friend bool operator==(Quaternion a, Quaternion b);
};

inline const Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};
