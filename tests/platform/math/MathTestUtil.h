/*
 * Gives the math tests readable output and comparisons with a tolerance. The PrintTo overloads let
 * GoogleTest show values instead of raw bytes, and the comparison helpers use them to put both
 * operands into the failure message. Those helpers return an AssertionResult, so they belong
 * inside EXPECT_TRUE or ASSERT_TRUE.
 */
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

// Readable failure messages for the math types.
inline void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
// GoogleTest finds these overloads by argument-dependent lookup, so they have to stay in the same
// namespace as the types they print.
inline void PrintTo(const Vector3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << "Q(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

inline ::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    if (Vector3::Equals(a, b, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(a) << " vs " << ::testing::PrintToString(b)
                                         << " (eps " << eps << ")";
}

// Same rotation: compares the images of the basis vectors, so q and -q agree.
inline ::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float eps = 1e-4f) {
    // A rotation is linear, so two that agree on these three vectors agree on every vector. The
    // tolerance applies to the rotated vectors, not to the quaternion components.
    for (Vector3 v : {Vector3::right, Vector3::up, Vector3::forward}) {
        if (!Vector3::Equals(a * v, b * v, eps))
            return ::testing::AssertionFailure()
                   << ::testing::PrintToString(a) << " vs " << ::testing::PrintToString(b) << ": basis "
                   << ::testing::PrintToString(v) << " goes to " << ::testing::PrintToString(a * v) << " vs "
                   << ::testing::PrintToString(b * v);
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult NearMatrix(const Matrix4x4& a, const Matrix4x4& b, float eps = 1e-4f) {
    if (Matrix4x4::Equals(a, b, eps)) return ::testing::AssertionSuccess();
    // Built up by streaming: each matrix row becomes one line, with a on the left and b on the
    // right, so differing cells can be compared across.
    auto failure = ::testing::AssertionFailure();
    for (int r = 0; r < 4; ++r) {
        failure << "\n";
        for (int c = 0; c < 4; ++c) failure << a(r, c) << " ";
        failure << "  |  ";
        for (int c = 0; c < 4; ++c) failure << b(r, c) << " ";
    }
    return failure;
}
