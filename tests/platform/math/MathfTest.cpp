/*
 * Checks the scalar helpers of Mathf: rounding, conversion to int, wrapping of angles and the
 * functions that step a value towards a target. Compile-time assertions fix the result types for
 * mixed arguments. The stepping tests call a function repeatedly and check what must hold after
 * each step, not exact positions along the way. Their loops are bounded, so a function that stalls
 * fails its final check instead of hanging.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <type_traits>

#include "platform/math/Mathf.h"

// Mixed int/float calls must compile and pick float; all-int calls stay int.
static_assert(std::is_same_v<decltype(Mathf::Max(1, 2)), int>);
static_assert(std::is_same_v<decltype(Mathf::Max(0, 2.5f)), float>);
static_assert(std::is_same_v<decltype(Mathf::Clamp(5, 0.0f, 1)), float>);
static_assert(std::is_same_v<decltype(Mathf::Abs(-3)), int>);
// Compiles only while Max and Clamp can be evaluated at compile time.
static_assert(Mathf::Max(0, 2.5f) == 2.5f && Mathf::Clamp(7, 0, 5) == 5);

TEST(Mathf, RoundsHalfToEven) {
    struct Case {
        float in;
        float out;
    };
    const Case cases[] = {
        {2.5f, 2.0f},
        {3.5f, 4.0f},
        {-2.5f, -2.0f},
        {-3.5f, -4.0f},
        {0.5f, 0.0f},
        {1.5f, 2.0f},
        {-0.5f, 0.0f},
        {-1.5f, -2.0f},
        {2.4999f, 2.0f},
        {2.5001f, 3.0f},
        {-2.5001f, -3.0f},
        {7.0f, 7.0f},
        // The largest float below 0.5: adding 0.5 and flooring would wrongly give 1.
        {0.49999997f, 0.0f},
        // Past 2^23 every float is whole.
        {8388609.0f, 8388609.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // Zero and minus zero compare equal, so the row for -0.5 accepts either sign.
        EXPECT_EQ(Mathf::Round(c.in), c.out);
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out));
        EXPECT_EQ(Mathf::RoundHalfEven(static_cast<double>(c.in)), static_cast<double>(c.out));
    }
    // Doubles keep halves that a float cannot hold.
    EXPECT_EQ(Mathf::RoundHalfEven(1e15 + 0.5), 1e15);
    // Doubles near 1e15 are 0.125 apart, so the half is exact. 1e15 is even, which sends the tie
    // at +0.5 down to it and the tie at +1.5 up to 1e15 + 2.
    EXPECT_EQ(Mathf::RoundHalfEven(1e15 + 1.5), 1e15 + 2.0);
    EXPECT_EQ(Mathf::RoundHalfEven(0.49999999999999994), 0.0);
    EXPECT_EQ(Mathf::RoundHalfEven(-4.5), -4.0);
}

// Casting a float outside the range of int is undefined in C++, so the range has to be tested
// before the cast. Values too large stop at the limits and NaN becomes 0.
TEST(Mathf, IntConversionsSaturate) {
    EXPECT_EQ(Mathf::RoundToInt(1e20f), INT_MAX);
    EXPECT_EQ(Mathf::RoundToInt(-1e20f), INT_MIN);
    EXPECT_EQ(Mathf::FloorToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(Mathf::CeilToInt(Mathf::Infinity), INT_MAX);
    // A plain cast cuts towards zero and would give 0 here.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
}

TEST(Mathf, AnglesWrapTheShortWay) {
    struct Case {
        float a, b, delta;
    };
    // An exact half turn is reported as +180 whichever way it is written: 0 to -180 and 90 to -90
    // both give 180. Whole turns drop out first, so -725 counts as -5 and is 5 short of 0.
    const Case cases[] = {
        {350, 10, 20}, {10, 350, -20}, {0, 180, 180},  {0, -180, 180}, {720, 30, 30},
        {-725, 0, 5},  {90, -90, 180}, {179, -179, 2}, {0, 540, 180},  {45, 45, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " -> " << c.b);
        EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.delta, 1e-4f);
        // Halfway along the short arc, compared modulo a turn.
        float mid = Mathf::LerpAngle(c.a, c.b, 0.5f);
        // LerpAngle does not wrap its result: halfway from 350 to 10 is 360, not 0. DeltaAngle
        // therefore does the comparing.
        EXPECT_NEAR(Mathf::DeltaAngle(c.a + c.delta * 0.5f, mid), 0.0f, 1e-3f);
    }
    // Clamped to t = 1 the result is 350 + 20 = 370, the target angle one turn up.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 2.0f), 370.0f);  // t is clamped
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, -1.0f), 350.0f);
}

TEST(Mathf, RepeatAndPingPongStayInRange) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(-30.0f, 360.0f), 330.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(725.0f, 360.0f), 5.0f);
    // A tiny negative value must not come back as the length itself.
    float r = Mathf::Repeat(-1e-7f, 360.0f);
    // Floats near 360 are about 3e-5 apart, so -1e-7 + 360 rounds to exactly 360, which is outside
    // the half-open range.
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 360.0f);
    // With length 2 the value climbs from 0 to 2 and is back at 0 by 4, so 5 gives 1 again; -1 is
    // mirrored to 1.
    const float pingPong[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {4, 0}, {5, 1}, {-1, 1}};
    for (auto& c : pingPong) EXPECT_FLOAT_EQ(Mathf::PingPong(c[0], 2.0f), c[1]) << c[0];
}

TEST(Mathf, MoveTowardsNeverOvershoots) {
    struct Case {
        float from, to, step;
    };
    // The last row has a step far longer than its distance and must stop at the target. The row
    // that starts on its target never enters the loop.
    const Case cases[] = {{0, 10, 3}, {10, 0, 3}, {-5, -5.5f, 0.2f}, {1, 1, 1}, {0, 1e-3f, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to << " by " << c.step);
        float v = c.from;
        for (int i = 0; i < 100 && v != c.to; ++i) {
            float next = Mathf::MoveTowards(v, c.to, c.step);
            EXPECT_LE(std::fabs(next - v), c.step + 1e-6f);
            EXPECT_LE(std::fabs(c.to - next), std::fabs(c.to - v));
            // The product is positive before the target, zero on it and negative beyond, whichever
            // way the motion runs. Going from 10 to 0, a step to -1 would give 1 * -10 = -10.
            EXPECT_GE((c.to - next) * (c.to - c.from), 0.0f) << "passed the target";
            v = next;
        }
        EXPECT_EQ(v, c.to);  // lands exactly
    }
}

TEST(Mathf, MoveTowardsAngleTakesTheShortWayAndLandsOnTarget) {
    float v = 350.0f;
    for (int i = 0; i < 10 && v != 10.0f; ++i) {
        float next = Mathf::MoveTowardsAngle(v, 10.0f, 7.0f);
        float moved = Mathf::DeltaAngle(v, next);
        EXPECT_GT(moved, 0.0f);  // increasing through 360, not back down through 180
        EXPECT_LE(moved, 7.0f + 1e-4f);
        v = next;
    }
    // After two steps of 7 degrees only 6 remain, so the third must return the target itself: 10,
    // not the equivalent 370.
    EXPECT_EQ(v, 10.0f);
}

TEST(Mathf, SmoothDampApproachesWithoutOvershoot) {
    struct Case {
        float from, to, smoothTime, maxSpeed, dt, startVelocity;
    };
    const Case cases[] = {
        {0, 10, 0.3f, Mathf::Infinity, 1.0f / 60, 0}, {10, -4, 0.5f, Mathf::Infinity, 0.02f, 0},
        {0, 100, 0.2f, 50.0f, 1.0f / 30, 0},       // speed-limited
        {0, 1, 0.1f, Mathf::Infinity, 0.5f, 0},    // step longer than the smoothing time
        {0, 5, 0.3f, Mathf::Infinity, 0.02f, 40},  // already rushing towards the target
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to << " dt " << c.dt);
        float v = c.from, vel = c.startVelocity;
        float simulated = 0.0f;
        float lastDistance = std::fabs(c.to - c.from);
        // Allows ten smoothing times plus twice the time needed at top speed. The limited row gets
        // 10 * 0.2 + 2 * 100 / 50 = 6 seconds; with infinite speed the second part is 0.
        while (simulated < 10.0f * c.smoothTime + 2.0f * std::fabs(c.to - c.from) / c.maxSpeed) {
            // The velocity is carried from one call to the next through vel, so each motion needs
            // its own variable, kept for as long as it runs.
            float next = Mathf::SmoothDamp(v, c.to, vel, c.smoothTime, c.maxSpeed, c.dt);
            ASSERT_GE((c.to - next) * (c.to - c.from), 0.0f) << "overshot at t=" << simulated;
            if (c.maxSpeed != Mathf::Infinity) {
                EXPECT_LE(std::fabs(next - v), c.maxSpeed * c.dt * 1.001f);
            }
            // Only motions that start at rest are held to closing in at every step. The row that
            // starts at speed 40 just has to arrive without passing the target.
            if (c.startVelocity == 0) {
                EXPECT_LE(std::fabs(c.to - next), lastDistance + 1e-5f);
            }
            lastDistance = std::fabs(c.to - next);
            v = next;
            simulated += c.dt;
        }
        EXPECT_NEAR(v, c.to, 0.01f * std::fabs(c.to - c.from));
    }
    // A zero step changes nothing and keeps the velocity finite.
    float vel = 3.0f;
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 1.0f, vel, 0.3f, Mathf::Infinity, 0.0f), 1.0f);
    // Dividing a change of zero by a step of zero would give NaN, and in vel that would spoil the
    // calls that follow.
    EXPECT_TRUE(std::isfinite(vel));
}

// The tolerance grows with the operands: a gap of 0.5 passes at a million, while 0.0001 is too
// much at 1 and 1e-7 is too much next to zero.
TEST(Mathf, ApproximatelyIsRelative) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-7f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
}
