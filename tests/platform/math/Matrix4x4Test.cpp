/*
 * Checks the matrix class against answers reached another way: plain vector and quaternion
 * arithmetic, known corners of a view volume, or a product that must come out as the identity. The
 * transform and inverse tests share one seeded source of placements, so both work on the same
 * inputs. The projection tests push view-space points through MultiplyPoint and compare them with
 * a cube running from -1 to 1. The look-at test chains all of this, inverting a placement to get a
 * view matrix and putting a projection in front of it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/math/Matrix4x4.h"
#include "tests/platform/math/MathTestUtil.h"

namespace {

struct Placement {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// Seeded random placements with positive, uneven scales.
std::vector<Placement> RandomPlacements(int count) {
    // The generator is created afresh with a fixed seed on each call, so a failing placement comes
    // up again on the next run.
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> pos(-100.0f, 100.0f);
    std::uniform_real_distribution<float> angle(-180.0f, 180.0f);
    // Scales of at least 0.2 keep each matrix invertible, with a determinant no smaller than about
    // 0.2^3 = 0.008. With no negative scales, rotation and scale can also be told apart again when
    // they are read back.
    std::uniform_real_distribution<float> scale(0.2f, 5.0f);
    std::vector<Placement> out;
    for (int i = 0; i < count; ++i)
        out.push_back({{pos(rng), pos(rng), pos(rng)},
                       Quaternion::Euler(angle(rng), angle(rng), angle(rng)),
                       {scale(rng), scale(rng), scale(rng)}});
    return out;
}

}  // namespace

TEST(Matrix4x4, StorageIsColumnMajor) {
    Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
    // Element (row, column) sits at m[column * 4 + row], so the x of the translation, row 0 of
    // column 3, is at 3 * 4 + 0 = 12.
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t.GetColumn(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 1));
    Matrix4x4 m;
    // Unequal indices are needed to tell the two layouts apart: row 2, column 1 is index 6 here,
    // but would be 9 in row-major order.
    m(2, 1) = 7.0f;
    EXPECT_EQ(m.m[1 * 4 + 2], 7.0f);
    m.SetColumn(0, {1, 2, 3, 4});
    EXPECT_EQ(m(3, 0), 4.0f);
}

TEST(Matrix4x4, TRSMatchesQuaternionRotation) {
    for (const Placement& p : RandomPlacements(50)) {
        Matrix4x4 m = Matrix4x4::TRS(p.position, p.rotation, p.scale);
        for (Vector3 v : {Vector3(1, 2, 3), Vector3(-4, 0.5f, 2), Vector3::forward}) {
            // Scale acts first, then rotation, then translation. MultiplyVector below must give
            // the same sum without the position, because directions do not move.
            Vector3 expected = p.position + p.rotation * Vector3::Scale(p.scale, v);
            EXPECT_TRUE(Near(m.MultiplyPoint3x4(v), expected, 1e-3f));
            EXPECT_TRUE(Near(m.MultiplyPoint(v), expected, 1e-3f));
            EXPECT_TRUE(Near(m.MultiplyVector(v), p.rotation * Vector3::Scale(p.scale, v), 1e-3f));
        }
        EXPECT_TRUE(NearMatrix(
            m, Matrix4x4::Translate(p.position) * Matrix4x4::Rotate(p.rotation) * Matrix4x4::Scale(p.scale), 1e-3f));
        // The parts can be recovered because a single TRS holds no shear: each of the first three
        // columns is a rotated axis times its scale.
        EXPECT_TRUE(SameRotation(m.rotation(), p.rotation));
        EXPECT_TRUE(Near(m.lossyScale(), p.scale));
        EXPECT_TRUE(Near(m.GetPosition(), p.position));
    }
}

TEST(Matrix4x4, InverseUndoesTheTransform) {
    for (const Placement& p : RandomPlacements(50)) {
        Matrix4x4 m = Matrix4x4::TRS(p.position, p.rotation, p.scale);
        Matrix4x4 inv = m.inverse();
        EXPECT_TRUE(NearMatrix(m * inv, Matrix4x4::identity, 1e-4f));
        EXPECT_TRUE(NearMatrix(inv * m, Matrix4x4::identity, 1e-4f));
        Vector3 v(3, -7, 11);
        EXPECT_TRUE(Near(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(v)), v, 1e-3f));
        // A pure rotation's inverse is its transpose.
        Matrix4x4 r = Matrix4x4::Rotate(p.rotation);
        EXPECT_TRUE(NearMatrix(r.inverse(), r.transpose(), 1e-5f));
        EXPECT_NEAR(r.determinant(), 1.0f, 1e-4f);
    }
    // A projection's last row is not (0, 0, 0, 1), so this fails for an inverse that handles only
    // affine matrices.
    Matrix4x4 proj = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000.0f);
    EXPECT_TRUE(NearMatrix(proj * proj.inverse(), Matrix4x4::identity, 1e-4f));
    // Flattening y makes the determinant 0, so no inverse exists. The agreed answer is the zero
    // matrix, not infinities or NaN.
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero);
}

// View space looks down +Z; clip depth is OpenGL-style: near -> -1, far -> +1.
TEST(Matrix4x4, PerspectiveMapsFrustumToClipCube) {
    struct Case {
        float fov, aspect, zNear, zFar;
    };
    const Case cases[] = {{60, 16.0f / 9.0f, 0.3f, 1000}, {90, 1, 1, 10}, {30, 0.5f, 0.01f, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "fov " << c.fov << " near " << c.zNear << " far " << c.zFar);
        Matrix4x4 p = Matrix4x4::Perspective(c.fov, c.aspect, c.zNear, c.zFar);
        // The field of view is vertical, and this is half the view's height at distance 1. For 90
        // degrees it is tan(45) = 1, so with aspect 1 the far corner at z 10 is (10, 10, 10).
        float halfH = std::tan(c.fov * 0.5f * Mathf::Deg2Rad);
        float halfW = halfH * c.aspect;
        for (float z : {c.zNear, c.zFar}) {
            float expectedDepth = z == c.zNear ? -1.0f : 1.0f;
            // The corners of each plane land on the corners of the cube.
            EXPECT_TRUE(Near(p.MultiplyPoint({halfW * z, halfH * z, z}), {1, 1, expectedDepth}, 1e-3f));
            EXPECT_TRUE(Near(p.MultiplyPoint({-halfW * z, -halfH * z, z}), {-1, -1, expectedDepth}, 1e-3f));
            EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, z}), {0, 0, expectedDepth}, 1e-3f));
            // Clip w is the distance in front of the camera.
            EXPECT_NEAR((p * Vector4(0, 0, z, 1)).w, z, 1e-4f);
        }
        // Depth grows monotonically from near to far.
        float last = -2.0f;
        for (int i = 0; i <= 20; ++i) {
            // Even steps in z are not even in depth, which follows 1/z. With near 1 and far 10,
            // the midpoint 5.5 already has depth 11/9 - 20/(9 * 5.5), about 0.82.
            float z = c.zNear + (c.zFar - c.zNear) * static_cast<float>(i) / 20.0f;
            float depth = p.MultiplyPoint({0, 0, z}).z;
            EXPECT_GT(depth, last);
            last = depth;
        }
    }
}

TEST(Matrix4x4, OrthoMapsBoxToClipCube) {
    Matrix4x4 o = Matrix4x4::Ortho(-4, 6, -1, 3, 0.5f, 20);
    EXPECT_TRUE(Near(o.MultiplyPoint({-4, -1, 0.5f}), {-1, -1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({6, 3, 20}), {1, 1, 1}));
    // The box is deliberately off centre: its middle is ((-4 + 6) / 2, (-1 + 3) / 2, (0.5 + 20) /
    // 2), so a wrong offset shows up here.
    EXPECT_TRUE(Near(o.MultiplyPoint({1, 1, 10.25f}), {0, 0, 0}));
}

TEST(Matrix4x4, LookAtPlacesAndAimsTheObject) {
    Vector3 from(3, 4, -10), to(-2, 1, 5);
    // LookAt yields the object's placement, local to world, and not a view matrix. That is why the
    // camera half of the test has to invert it.
    Matrix4x4 place = Matrix4x4::LookAt(from, to, Vector3::up);
    float dist = Vector3::Distance(from, to);
    EXPECT_TRUE(Near(place.MultiplyPoint3x4({0, 0, dist}), to, 1e-3f));
    EXPECT_GT(Vector3::Dot(place.MultiplyVector(Vector3::up), Vector3::up), 0.0f);
    // As a camera: the target sits on the view axis and projects to the screen centre.
    Matrix4x4 view = place.inverse();
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(to), {0, 0, dist}, 1e-3f));
    Vector3 ndc = (Matrix4x4::Perspective(60, 1.5f, 0.1f, 100) * view).MultiplyPoint(to);
    EXPECT_NEAR(ndc.x, 0.0f, 1e-4f);
    EXPECT_NEAR(ndc.y, 0.0f, 1e-4f);
    // The target is sqrt(25 + 9 + 225), about 16.1, away. That lies between the planes at 0.1 and
    // 100, so its depth must fall strictly inside the cube.
    EXPECT_GT(ndc.z, -1.0f);
    EXPECT_LT(ndc.z, 1.0f);
    // A point up and to the right of the target lands up and to the right on screen.
    Vector3 offset = place.MultiplyVector(Vector3::right + Vector3::up);
    // The offset was built on the camera's own axes, so in view space this point is (1, 1, dist).
    Vector3 ndc2 = (Matrix4x4::Perspective(60, 1.5f, 0.1f, 100) * view).MultiplyPoint(to + offset);
    EXPECT_GT(ndc2.x, 0.0f);
    EXPECT_GT(ndc2.y, 0.0f);
}
