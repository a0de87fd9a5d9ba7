/*
 * Checks the vector types on normalizing, angles, projection, clamping and motion towards a
 * target, with attention to zero-length and non-unit input. Expected values are mostly small
 * whole-number triangles whose lengths can be worked out by hand. The motion checks live in one
 * template that the two- and three-component types both run through, so a change to the shared
 * rules is made in one place. It simulates whole approaches step by step, feeding each result into
 * the next call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "tests/platform/math/MathTestUtil.h"

TEST(Vector3, NormalizedKeepsZeroAndTinyVectorsAtZero) {
    EXPECT_EQ(Vector3::zero.normalized(), Vector3::zero);
    // Length 1e-7 must count as zero, while the next vector, about 3.7e-4 long, must still
    // normalize. The cutoff has to lie between the two.
    EXPECT_EQ(Vector3(1e-7f, 0, 0).normalized(), Vector3::zero);
    EXPECT_NEAR(Vector3(3e-4f, -2e-4f, 1e-4f).normalized().magnitude(), 1.0f, 1e-5f);
    Vector3 v(0, 3, 4);
    v.Normalize();
    EXPECT_TRUE(Near(v, {0, 0.6f, 0.8f}));
    EXPECT_EQ(Vector2::zero.normalized(), Vector2::zero);
}

TEST(Vector3, AnglesAreAccurateAndSigned) {
    struct Case {
        Vector3 from, to, axis;
        float signedAngle;
    };
    const Case cases[] = {
        {Vector3::forward, Vector3::right, Vector3::up, 90},
        {Vector3::forward, Vector3::left, Vector3::up, -90},
        {Vector3::forward, Vector3::back, Vector3::up, 180},
        {Vector3::forward, {1, 0, 1}, Vector3::up, 45},
        {Vector3::forward, Vector3::down, Vector3::right, 90},
        {{2, 0, 0}, {0, 5, 0}, Vector3::forward, 90},
        // Small angles must not drown in the rounding of acos near 1.
        {Vector3::forward, Quaternion::AngleAxis(0.01f, Vector3::up) * Vector3::forward, Vector3::up, 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signedAngle);
        // For forward and back the cross product is zero and cannot supply a sign, so the expected
        // answer is fixed at +180.
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.signedAngle, 1e-4f);
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), std::fabs(c.signedAngle), 1e-4f);
    }
    // A zero vector has no direction, so the angle is defined as 0 instead of NaN.
    EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::up), 0.0f);
    // In two dimensions there is no axis to pass: counter-clockwise, from right to up, is
    // positive.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::Angle({1, 1}, {-1, 0}), 135.0f, 1e-4f);
}

TEST(Vector3, ProjectionSplitsAVector) {
    const Vector3 normals[] = {Vector3::up, {0, 0, 5}, {1, -2, 3}};
    Vector3 v(4, -1, 2.5f);
    for (Vector3 n : normals) {
        SCOPED_TRACE(::testing::PrintToString(n));
        // The normals are not all unit vectors, so the projection must divide by the squared
        // length. For (0, 0, 5) the dot product is 12.5, and 12.5 / 25 * 5 gives z = 2.5.
        Vector3 along = Vector3::Project(v, n);
        Vector3 across = Vector3::ProjectOnPlane(v, n);
        EXPECT_TRUE(Near(along + across, v));
        EXPECT_NEAR(Vector3::Dot(across, n), 0.0f, 1e-4f);
        EXPECT_NEAR(Vector3::Cross(along, n).magnitude(), 0.0f, 1e-4f);
        // Reflecting keeps the part in the plane and flips the part along the normal.
        EXPECT_TRUE(Near(Vector3::Reflect(v, n.normalized()), across - along));
    }
    EXPECT_EQ(Vector3::Project(v, Vector3::zero), Vector3::zero);
}

namespace {
// Both vector types share one move-towards and one smooth-damp: the same checks for each.
template <class V>
void ExpectApproachWithoutOvershoot(V start, V target) {
    V p = start;
    // The limit of ten ends the loop if the target is never hit exactly, and the equality check
    // after it then reports the failure.
    for (int i = 0; i < 10 && p != target; ++i) {
        V next = V::MoveTowards(p, target, 5.0f);
        EXPECT_LE(V::Distance(p, next), 5.0f + 1e-4f);
        p = next;
    }
    EXPECT_EQ(p, target);  // 13 units in steps of 5 lands exactly after three steps

    struct Case {
        float smoothTime, maxSpeed, dt;
    };
    // A usual frame step, a step longer than the smoothing time, and a capped speed. The long step
    // is the one most likely to jump past the target.
    const Case cases[] = {{0.3f, Mathf::Infinity, 1.0f / 60}, {0.1f, Mathf::Infinity, 0.25f}, {0.5f, 4.0f, 0.02f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "smoothTime " << c.smoothTime << " dt " << c.dt);
        // The same vel goes into each call of a run, so it is declared outside the time loop, and
        // each case begins with a new one.
        V q = start, vel;
        float lastDistance = V::Distance(start, target);
        for (float t = 0; t < 10.0f; t += c.dt) {
            V next = V::SmoothDamp(q, target, vel, c.smoothTime, c.maxSpeed, c.dt);
            // The way left is compared with the whole way: the dot product turns negative once the
            // point has passed the target.
            ASSERT_GE(V::Dot(target - next, target - start), 0.0f) << "overshot at t=" << t;
            float d = V::Distance(next, target);
            EXPECT_LE(d, lastDistance + 1e-4f);
            if (c.maxSpeed != Mathf::Infinity) {
                // At speed 4 and dt 0.02 a step may cover 0.08 units; the factor leaves room for
                // rounding. Covering 13 units takes at least 3.25 seconds, well within the 10
                // simulated.
                EXPECT_LE(V::Distance(q, next), c.maxSpeed * c.dt * 1.001f);
            }
            lastDistance = d;
            q = next;
        }
        EXPECT_LT(lastDistance, 0.01f);
    }
}
}  // namespace

TEST(Vectors, MoveTowardsAndSmoothDampNeverOvershoot) {
    {
        SCOPED_TRACE("Vector3");
        ExpectApproachWithoutOvershoot(Vector3(0, 0, 0), Vector3(3, -4, 12));
    }
    {
        SCOPED_TRACE("Vector2");
        // The offset is (5, 12), again 13 long, which the three-step count in the template depends
        // on.
        ExpectApproachWithoutOvershoot(Vector2(1, 1), Vector2(6, 13));
    }
    // The offset is 13 long, so a step of 13 arrives exactly and one of 6.5 stops halfway.
    EXPECT_EQ(Vector4::MoveTowards(Vector4(0, 0, 0, 0), Vector4(0, 3, 4, 12), 13.0f), Vector4(0, 3, 4, 12));
    EXPECT_EQ(Vector4::MoveTowards(Vector4(0, 0, 0, 0), Vector4(0, 3, 4, 12), 6.5f), Vector4(0, 1.5f, 2, 6));
}

TEST(Vector3, ClampMagnitudeAndLerp) {
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 30, 40}, 5), {0, 3, 4}));
    // A vector exactly at the limit must come back unchanged.
    EXPECT_EQ(Vector3::ClampMagnitude({0, 3, 4}, 5), Vector3(0, 3, 4));
    EXPECT_EQ(Vector3::Lerp(Vector3::zero, {2, 4, 6}, 1.5f), Vector3(2, 4, 6));
    EXPECT_EQ(Vector3::LerpUnclamped(Vector3::zero, {2, 4, 6}, 1.5f), Vector3(3, 6, 9));
    EXPECT_EQ(Vector2::ClampMagnitude({6, 8}, 5), Vector2(3, 4));
}
