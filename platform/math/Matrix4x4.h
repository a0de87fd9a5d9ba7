#pragma once

#include <cassert>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

// A 4x4 matrix acting on column vectors (p' = M * p), stored column-major: element (row, col)
// is m[col * 4 + row], so m[12], m[13], m[14] hold the translation.
//
// Projection convention: view space is left-handed with the camera looking down +Z, up +Y,
// right +X. Perspective and Ortho map it to OpenGL-style clip space: x, y, z all in [-1, 1]
// after the divide, the near plane at z = -1 and the far plane at z = +1, clip w = view z.
struct Matrix4x4 {
    float m[16] = {};

    constexpr Matrix4x4() = default;
    // From four columns.
    constexpr Matrix4x4(Vector4 c0, Vector4 c1, Vector4 c2, Vector4 c3)
        : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

    static const Matrix4x4 identity, zero;

    float& operator()(int row, int col) { return m[Index(row, col)]; }
    float operator()(int row, int col) const { return m[Index(row, col)]; }
    Vector4 GetColumn(int i) const;
    void SetColumn(int i, Vector4 c);
    Vector4 GetRow(int i) const;
    void SetRow(int i, Vector4 r);
    // Translation part (column 3).
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    // Rotation and scale of a TRS matrix (lossyScale takes column lengths, so a shear or a
    // mirror is not recovered).
    Quaternion rotation() const;
    Vector3 lossyScale() const;

    // Full projective transform: divides by the resulting w.
    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine transform (ignores the bottom row): the fast path for TRS matrices.
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    // Direction: no translation.
    Vector3 MultiplyVector(Vector3 v) const;

    // The zero matrix if this one is singular.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;

    // Translation * rotation * scale: scales first, then rotates, then moves.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 v);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 v);
    // Vertical field of view in degrees; see the projection convention above.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // The placement of an object at from facing to (its +Z towards to, +Y towards up): the
    // object-to-world matrix. A camera's view matrix is its inverse().
    static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);

    // Element-wise |a - b| <= eps.
    static bool Equals(const Matrix4x4& a, const Matrix4x4& b, float eps = 1e-5f);

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend Vector4 operator*(const Matrix4x4& a, Vector4 v);
    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);

private:
    static constexpr int Index(int row, int col) {
        assert(row >= 0 && row < 4 && col >= 0 && col < 4);
        return col * 4 + row;
    }
};

inline const Matrix4x4 Matrix4x4::identity{
    {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
inline const Matrix4x4 Matrix4x4::zero{};
