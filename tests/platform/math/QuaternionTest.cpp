/*
 * Checks quaternion conventions, conversions and interpolation, largely through what the rotations
 * do to vectors, since q and -q describe the same rotation. Hand-written turns about single axes
 * are the reference for Euler, and Euler then supplies inputs and expected results to many of the
 * later tests. Two shared tables hold the Euler triples: one whose angles must read back as given,
 * and one where only the rotation has to survive. Angle serves as the yardstick for the tests of
 * shortest arcs, interpolation and stepping.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <span>

#include "platform/math/Quaternion.h"
#include "tests/platform/math/MathTestUtil.h"

namespace {

// Rotations written out by hand from the left-hand rule, independent of Quaternion:
// +Y turns forward to right, +X turns forward to down, +Z turns right to up.
Vector3 RotX(float deg, Vector3 v) {
    float c = std::cos(deg * Mathf::Deg2Rad), s = std::sin(deg * Mathf::Deg2Rad);
    // For 90 degrees and forward (0, 0, 1), c is 0 and s is 1, giving y = -1 and z = 0, which is
    // down.
    return {v.x, v.y * c - v.z * s, v.y * s + v.z * c};
}
Vector3 RotY(float deg, Vector3 v) {
    float c = std::cos(deg * Mathf::Deg2Rad), s = std::sin(deg * Mathf::Deg2Rad);
    // The sines have the opposite signs to those in RotX and RotZ because this turn runs from z to
    // x, not from x to y or y to z.
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}
Vector3 RotZ(float deg, Vector3 v) {
    float c = std::cos(deg * Mathf::Deg2Rad), s = std::sin(deg * Mathf::Deg2Rad);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// Degrees about each axis, in the argument order of Euler. That is not the order in which they
// act: z turns first, then x, then y.
struct EulerCase {
    float x, y, z;
};

// Pitches inside (-90, 90) have a unique Z-X-Y decomposition, so they must read back as given.
const EulerCase kUniqueEulers[] = {
    {0, 0, 0},      {30, 0, 0},     {0, 45, 0},
    {0, 0, 60},     {30, 45, 60},   {-30, -45, -60},
    {10, 200, 300}, {89, 10, 20},   {-89.5f, 359.5f, 0.5f},
    {45, 180, 180}, {0, 359.9f, 0}, {15, 90, 270},
    {-60, 120, 45}, {5, -170, 170},
};

// Poles and pitches past 90 read back as a different triple of the same rotation.
const EulerCase kOtherEulers[] = {
    {90, 0, 0},  {90, 45, 30}, {-90, 10, 20}, {270, 0, 0},    {89.999f, 30, 40}, {90.001f, 30, 40},
    {120, 0, 0}, {180, 0, 0},  {180, 90, 45}, {135, 270, 10}, {-179, 20, -20},
};

}  // namespace

TEST(Quaternion, LeftHandedConvention) {
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::forward, Vector3::right));
    EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 0) * Vector3::forward, Vector3::down));
    EXPECT_TRUE(Near(Quaternion::Euler(0, 0, 90) * Vector3::right, Vector3::up));
    // A negative result on this axis catches a flipped sign that a lone forward-to-right check
    // could share with a swapped axis.
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::up) * Vector3::right, Vector3::back));
    // The cross product agrees with the frame.
    EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
    EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
    // SignedAngle has to count in the same direction as AngleAxis: a positive turn about up takes
    // forward to right.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f);
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    // The arrays differ in length, so spans let one loop run over both. Poles belong here too,
    // because only the forward conversion is tested and that has no ambiguity.
    for (std::span<const EulerCase> table :
         {std::span<const EulerCase>(kUniqueEulers), std::span<const EulerCase>(kOtherEulers)}) {
        for (const EulerCase& e : table) {
            SCOPED_TRACE(::testing::Message() << "Euler(" << e.x << ", " << e.y << ", " << e.z << ")");
            Quaternion q = Quaternion::Euler(e.x, e.y, e.z);
            EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
            // The three axes fix a rotation completely. The nested calls in the expected value
            // read from the inside out, with roll innermost.
            for (Vector3 v : {Vector3::right, Vector3::up, Vector3::forward, Vector3(1, -2, 3)})
                EXPECT_TRUE(Near(q * v, RotY(e.y, RotX(e.x, RotZ(e.z, v)))));
            EXPECT_TRUE(SameRotation(Quaternion::Euler(Vector3(e.x, e.y, e.z)), q));
        }
    }
}

TEST(Quaternion, EulerAnglesReadBackInRange) {
    for (const EulerCase& e : kUniqueEulers) {
        SCOPED_TRACE(::testing::Message() << "Euler(" << e.x << ", " << e.y << ", " << e.z << ")");
        Vector3 back = Quaternion::Euler(e.x, e.y, e.z).eulerAngles();
        const float given[3] = {e.x, e.y, e.z};
        for (int i = 0; i < 3; ++i) {
            // The range is half open: a full turn has to read as 0, not 360.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
            // DeltaAngle compares around the circle, so -30 given and 330 read back count as
            // equal, and 359.999 is only 0.001 away from 0.
            EXPECT_NEAR(Mathf::DeltaAngle(given[i], back[i]), 0.0f, 2e-3f) << "axis " << i;
        }
    }
    EXPECT_TRUE(Near(Quaternion::Euler(-30, -45, -60).eulerAngles(), Vector3(330, 315, 300), 1e-3f));
    // Pitch 180 lies outside the range that can be read back. Yaw 180 with roll 180 is the same
    // rotation: both take (x, y, z) to (x, -y, -z).
    EXPECT_TRUE(Near(Quaternion::Euler(180, 0, 0).eulerAngles(), Vector3(0, 180, 180), 1e-3f));
    // At the poles the roll folds into the yaw: Y - Z is what survives looking straight down...
    Vector3 down = Quaternion::Euler(90, 45, 30).eulerAngles();
    // Traced through the helpers, Euler(90, 45, 30) sends right to (0.966, 0, -0.259). Pitch 90
    // with yaw 15 and no roll does the same, hence the 15 expected below.
    EXPECT_NEAR(down.x, 90.0f, 1e-2f);
    // Many yaw and roll pairs fit at a pole, so the choice is fixed by convention: roll is exactly
    // 0 and yaw carries the rest.
    EXPECT_EQ(down.z, 0.0f);
    EXPECT_NEAR(Mathf::DeltaAngle(15.0f, down.y), 0.0f, 1e-2f);
    // ...and Y + Z looking straight up.
    Vector3 up = Quaternion::Euler(-90, 45, 30).eulerAngles();
    // Pitch -90 is reported as 270 to stay in the range from 0 to 360. The yaw is now the sum, 45
    // + 30 = 75.
    EXPECT_NEAR(up.x, 270.0f, 1e-2f);
    EXPECT_EQ(up.z, 0.0f);
    EXPECT_NEAR(Mathf::DeltaAngle(75.0f, up.y), 0.0f, 1e-2f);
}

TEST(Quaternion, EulerAnglesRebuildTheSameRotation) {
    // Compares rotations instead of triples, since a pitch past 90 comes back in another form:
    // Euler(120, 0, 0) is the same rotation as Euler(60, 180, 180).
    auto check = [](Quaternion q) {
        Vector3 e = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
        // Pitch always reads back inside [-90, 90] (as [0, 90] or [270, 360)).
        EXPECT_TRUE(e.x <= 90.0f || e.x >= 270.0f) << e.x;
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 2e-4f));
    };
    for (std::span<const EulerCase> table :
         {std::span<const EulerCase>(kUniqueEulers), std::span<const EulerCase>(kOtherEulers)})
        for (const EulerCase& e : table) {
            SCOPED_TRACE(::testing::Message() << "Euler(" << e.x << ", " << e.y << ", " << e.z << ")");
            check(Quaternion::Euler(e.x, e.y, e.z));
        }
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int i = 0; i < 2000; ++i) {
        // Random components reach rotations that the tables do not list, with w of either sign.
        // They are scaled to unit length because only unit quaternions are pure rotations.
        Quaternion q = Quaternion(unit(rng), unit(rng), unit(rng), unit(rng)).normalized();
        // With 2000 draws, a failure would be hard to place without the quaternion printed beside
        // it.
        SCOPED_TRACE(::testing::PrintToString(q));
        check(q);
    }
}

TEST(Quaternion, ProductAppliesRightOperandFirst) {
    Quaternion yaw = Quaternion::AngleAxis(90, Vector3::up);
    Quaternion pitch = Quaternion::AngleAxis(90, Vector3::right);
    // Pitch first turns forward to down, and yaw about up leaves down alone. In the other order
    // yaw turns forward to right, which pitch about right leaves alone.
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::forward, Vector3::down));
    EXPECT_TRUE(Near((pitch * yaw) * Vector3::forward, Vector3::right));
    Vector3 v(0.3f, -1.2f, 2.0f);
    EXPECT_TRUE(Near((yaw * pitch) * v, yaw * (pitch * v)));
    Quaternion q = Quaternion::Euler(20, 130, -70);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity));
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
    // The inverse of a non-unit quaternion is its true inverse, not just the conjugate.
    Quaternion scaled(q.x * 3, q.y * 3, q.z * 3, q.w * 3);
    // Scaling by 3 makes the squared length 9. The conjugate alone would give (0, 0, 0, 9) here,
    // so the inverse must also divide by 9.
    Quaternion one = Quaternion::Inverse(scaled) * scaled;
    EXPECT_TRUE(Quaternion::Equals(one, Quaternion::identity)) << ::testing::PrintToString(one);
}

TEST(Quaternion, AngleAxisRoundTrip) {
    struct Case {
        float angle;
        Vector3 axis;
    };
    // Axes of other lengths must come back as unit vectors. At 250 degrees w is cos(125), about
    // -0.57, and forcing it positive would report 110 degrees about the opposite axis. At 0.01
    // degrees w rounds to 1 in a float, so the angle survives only in the x, y, z part.
    const Case cases[] = {{90, Vector3::up}, {30, {1, 1, 0}},       {179, {0, 0, -2}},
                          {250, {1, 2, 3}},  {359, Vector3::right}, {0.01f, Vector3::forward}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        float angle;
        Vector3 axis;
        Quaternion::AngleAxis(c.angle, c.axis).ToAngleAxis(angle, axis);
        EXPECT_NEAR(angle, c.angle, 1e-3f);
        EXPECT_TRUE(Near(axis, c.axis.normalized()));
    }
    // A zero axis gives no direction to turn about, so the angle is ignored.
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero), Quaternion::identity);
}

TEST(Quaternion, LookRotation) {
    struct Case {
        Vector3 forward, up;
    };
    const Case cases[] = {
        {Vector3::forward, Vector3::up}, {Vector3::right, Vector3::up},     {Vector3::back, Vector3::up},
        {{1, 1, 1}, Vector3::up},        {Vector3::down, Vector3::forward}, {{0.2f, -3, 1}, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.forward));
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        Vector3 f = c.forward.normalized();
        EXPECT_TRUE(Near(q * Vector3::forward, f));
        // Up cross forward gives right in this frame. It needs normalizing because the requested
        // up need not be a unit vector or at right angles to forward.
        EXPECT_TRUE(Near(q * Vector3::right, Vector3::Cross(c.up, f).normalized()));
        // Local up leans towards the requested up, in the plane of forward and up.
        Vector3 u = q * Vector3::up;
        EXPECT_GT(Vector3::Dot(u, c.up), 0.0f);
        // The cross product is the normal of the plane through forward and the requested up, so a
        // zero dot product means local up has no sideways tilt.
        EXPECT_NEAR(Vector3::Dot(u, Vector3::Cross(c.up, f)), 0.0f, 1e-4f);
    }
    // Horizontal directions are pure yaw.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation({1, 0, 1}), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::left), Quaternion::Euler(0, -90, 0)));
    // Degenerate inputs still give a valid rotation.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);
    // With forward parallel to up, their cross product is zero and no right axis follows from it.
    // Only the forward direction is checked, which leaves the roll open.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up, Vector3::up) * Vector3::forward, Vector3::up));
}

TEST(Quaternion, FromToRotationIsShortest) {
    // Opposite pairs have no unique shortest rotation, as each axis at right angles to them serves
    // equally well. The checks therefore ask for the end point and the angle, not for a particular
    // quaternion. The pair of lengths 2 and 5 shows that length plays no part.
    const Vector3 pairs[][2] = {
        {Vector3::forward, Vector3::right},
        {Vector3::up, {1, 1, 0}},
        {{1, 2, 3}, {-3, 0.5f, 2}},
        {Vector3::forward, Vector3::back},
        {Vector3::up, Vector3::down},
        {Vector3::right, Vector3::left},
        {{2, 0, 0}, {5, 0, 0}},
        {{0.3f, 0.4f, -1}, {-0.3f, -0.4f, 1}},
    };
    for (auto& p : pairs) {
        SCOPED_TRACE(::testing::Message()
                     << ::testing::PrintToString(p[0]) << " -> " << ::testing::PrintToString(p[1]));
        Quaternion q = Quaternion::FromToRotation(p[0], p[1]);
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(q * p[0].normalized(), p[1].normalized()));
        // Reaching the target is not enough: an extra twist about p[1] would pass the check above
        // but make the rotation's own angle larger than the angle between the vectors.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), Vector3::Angle(p[0], p[1]), 0.05f);
    }
}

TEST(Quaternion, SlerpMovesAtConstantAngularSpeed) {
    Quaternion a = Quaternion::Euler(10, 20, 30);
    Quaternion b = Quaternion::Euler(-40, 150, 5);
    float total = Quaternion::Angle(a, b);
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.9f, 1.0f}) {
        Quaternion s = Quaternion::Slerp(a, b, t);
        EXPECT_NEAR(Quaternion::Angle(a, s), t * total, 0.02f) << t;
        // Both distances are needed. Many rotations lie t * total from a, but only one on the arc
        // also has exactly the remainder left to b.
        EXPECT_NEAR(Quaternion::Angle(s, b), (1 - t) * total, 0.02f) << t;
    }
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::identity, Quaternion::Euler(0, 90, 0), 0.5f),
                             Quaternion::Euler(0, 45, 0)));
    // The short way round: 270 degrees of yaw is -90.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::identity, Quaternion::Euler(0, 270, 0), 0.5f),
                             Quaternion::Euler(0, -45, 0)));
    // Clamped and unclamped.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
    // Without the clamp, t = 2 carries on along the same arc, so 40 degrees becomes 80.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(Quaternion::identity, Quaternion::Euler(0, 40, 0), 2.0f),
                             Quaternion::Euler(0, 80, 0)));
    // Lerp stays unit length and agrees with Slerp at the midpoint of a symmetric arc.
    Quaternion l = Quaternion::Lerp(Quaternion::identity, Quaternion::Euler(0, 120, 0), 0.5f);
    // A plain average would be too short: halfway between (0, 0, 0, 1) and (0, 0.866, 0, 0.5) is
    // (0, 0.433, 0, 0.75), whose squared length is 0.75. Lerp has to normalize it.
    EXPECT_NEAR(Quaternion::Dot(l, l), 1.0f, 1e-5f);
    EXPECT_TRUE(SameRotation(l, Quaternion::Euler(0, 60, 0)));
}

TEST(Quaternion, RotateTowardsNeverOvershoots) {
    Quaternion from = Quaternion::Euler(0, 10, 0);
    Quaternion to = Quaternion::Euler(70, -100, 20);
    float remaining = Quaternion::Angle(from, to);
    Quaternion q = from;
    int steps = 0;
    // Compares components because == also accepts -q, as the equality test below shows. The last
    // step must return the target itself, or the loop runs on to its limit of 100.
    auto exactly = [](Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; };
    while (!exactly(q, to) && steps < 100) {
        Quaternion next = Quaternion::RotateTowards(q, to, 10.0f);
        EXPECT_LE(Quaternion::Angle(q, next), 10.0f + 0.01f);
        float left = Quaternion::Angle(next, to);
        // Each step must make real progress; a step that stalled or moved away would fail here at
        // once.
        EXPECT_LT(left, remaining);
        remaining = left;
        q = next;
        ++steps;
    }
    EXPECT_TRUE(SameRotation(q, to));
    // The last step covers whatever is left, so an angle of 95 degrees would take ten steps: nine
    // of 10 and one of 5.
    EXPECT_EQ(steps, static_cast<int>(std::ceil(Quaternion::Angle(from, to) / 10.0f)));
}

TEST(Quaternion, EqualityIsSameRotation) {
    Quaternion q = Quaternion::Euler(30, 60, 90);
    EXPECT_TRUE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));
    EXPECT_TRUE(Quaternion::Equals(q, Quaternion(-q.x, -q.y, -q.z, -q.w)));
    // Bounds the tolerance of == from above. One degree apart, the two quaternions still have a
    // dot product of cos(0.5 degrees), about 0.99996, and must count as different.
    EXPECT_FALSE(q == Quaternion::Euler(30, 61, 90));
    // Small relative angles stay accurate.
    EXPECT_NEAR(Quaternion::Angle(q, q * Quaternion::AngleAxis(0.05f, Vector3::up)), 0.05f, 1e-3f);
}
