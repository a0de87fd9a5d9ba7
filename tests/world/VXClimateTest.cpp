#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Timer.h"
#include "platform/math/Quaternion.h"
#include "tests/world/ClimateTestSupport.h"
#include "world/VXMaterialSwap.h"

namespace {

using ClockTest = ClimateFixture;

// The sun's intensity the frames of DayFrames give at time of day t: their time between dawn
// and night, the blend back to dawn by midnight, and dawn held from midnight until its time.
float ExpectedDayValue(float t) {
    if (t < 0.25f) return 0.25f;
    if (t <= 0.875f) return t;
    return 0.875f + (0.25f - 0.875f) * (t - 0.875f) / 0.125f;
}

TEST_F(ClockTest, SetTimePicksTheNearestFrameAndItsNeighbour) {
    DayFrames();
    Wake(0.25f);
    struct Case {
        float t;
        const char* from;
        const char* to;
    };
    const std::vector<Case> cases{
        {0.25f, "dawn", "day"},      // on a frame: that frame and its next
        {0.5f, "day", "dusk"},       //
        {0.3f, "dawn", "day"},       // nearer the earlier frame
        {0.45f, "dawn", "day"},      // nearer the later frame: it and its previous
        {0.8f, "dusk", "night"},     //
        {0.95f, "night", "dawn"},    // the wrap segment before midnight
        {0.875f, "night", "dawn"},   //
        {0.0f, "dawn", "day"},       // past midnight, before dawn: not the wrap segment
        {0.1f, "dawn", "day"},       //
    };
    for (const Case& c : cases) {
        climate->SetTime(c.t);
        EXPECT_EQ(climate->From()->name, c.from) << "t " << c.t;
        EXPECT_EQ(climate->To()->name, c.to) << "t " << c.t;
        EXPECT_FLOAT_EQ(climate->TimeOfDay, c.t);
        EXPECT_NEAR(climate->Current().SunIntensity, ExpectedDayValue(c.t), 1e-5f) << "t " << c.t;
    }
}

TEST_F(ClockTest, EqualDistancesTakeTheEarlierFrameOfTheArray) {
    // Two frames at one time: the first of the array wins, so it starts the segment.
    climate->DayClimate = {Frame("a", 0.25f, 0.1f), Frame("b", 0.5f, 0.2f), Frame("c", 0.5f, 0.3f),
                           Frame("d", 0.75f, 0.4f)};
    Wake(0.5f);
    EXPECT_EQ(climate->From()->name, "b");
    EXPECT_EQ(climate->To()->name, "c");
    // Halfway between a and b: a is the earlier one, so t is at or after it.
    climate->SetTime(0.375f);
    EXPECT_EQ(climate->From()->name, "a");
    EXPECT_EQ(climate->To()->name, "b");
}

TEST_F(ClockTest, ASingleFrameIsItsOwnRing) {
    climate->DayClimate = {Frame("only", 0.5f, 0.6f)};
    Wake(0.1f);
    EXPECT_EQ(climate->From(), climate->To());
    EXPECT_EQ(climate->From()->Next(), climate->From());
    EXPECT_FLOAT_EQ(climate->Current().SunIntensity, 0.6f);
    climate->DayLength = 4;
    for (int i = 0; i < 9; ++i) climate->OnTime();
    EXPECT_FLOAT_EQ(climate->Current().SunIntensity, 0.6f);
    EXPECT_NEAR(climate->TimeOfDay, 0.35f, 1e-5f);
}

TEST_F(ClockTest, BlendsAtTheStartMiddleAndEndOfASegmentReachEveryOutput) {
    DayFrames();
    climate->DayLength = 64;  // steps of 1/64, exact in binary
    Wake(0.25f);
    struct Case {
        int ticks;
        float value;      // the frames' common value at that moment
        const char* from;
    };
    // 16 ticks from dawn reach day's time exactly: the segment ends there, at day's values, and
    // moves on at the next tick.
    const std::vector<Case> cases{{0, 0.25f, "dawn"}, {8, 0.375f, "dawn"}, {16, 0.5f, "dawn"}, {17, 0.515625f, "day"}};
    int done = 0;
    for (const Case& c : cases) {
        for (; done < c.ticks; ++done) climate->OnTime();
        const float v = c.value;
        EXPECT_EQ(climate->From()->name, c.from) << c.ticks;
        EXPECT_FLOAT_EQ(sun->intensity, v) << c.ticks;
        EXPECT_TRUE(sun->enabled());
        EXPECT_NEAR(sun->color.r, v, 1e-6f);
        EXPECT_NEAR(RenderSettings::ambientLight.r, v, 1e-6f);
        EXPECT_NEAR(RenderSettings::ambientLight.b, 1 - v, 1e-6f);
        EXPECT_NEAR(RenderSettings::fogColor.g, v, 1e-6f);
        EXPECT_NEAR(RenderSettings::fogStartDistance, 100 * v, 1e-3f);
        EXPECT_NEAR(RenderSettings::fogEndDistance, 1000 * v, 1e-3f);
        EXPECT_NEAR(sky->GetColor("_Color").r, v, 1e-6f);
        EXPECT_NEAR(cam->farClipPlane, 2000 * v, 1e-3f);
    }
}

TEST_F(ClockTest, TheSunTurnsBetweenTheFramesAndIsOffAtOrBelowTheThreshold) {
    auto a = Frame("a", 0.25f, 1), b = Frame("b", 0.75f, 1);
    a->SunAngle = {10, 0, 0};
    b->SunAngle = {50, 0, 0};
    climate->DayClimate = {a, b};
    Wake(0.5f);
    EXPECT_NEAR(sun->transform().eulerAngles().x, 30, 1e-3f);
    // Intensity exactly 0.05 switches the sun off and leaves its last colour and intensity.
    a->SunIntensity = b->SunIntensity = 0.05f;
    a->SunColor = b->SunColor = Color::red;
    climate->SetTime(0.5f);
    EXPECT_FALSE(sun->enabled());
    EXPECT_FLOAT_EQ(sun->intensity, 1);
    EXPECT_EQ(sun->color, Color::white);
    a->SunIntensity = b->SunIntensity = 0.0501f;
    climate->SetTime(0.5f);
    EXPECT_TRUE(sun->enabled());
    EXPECT_EQ(sun->color, Color::red);
}

TEST_F(ClockTest, InterpolateClampsAndLeavesNameTimeAndLinksAlone) {
    auto a = Frame("a", 0.25f, 0), b = Frame("b", 0.75f, 1);
    auto res = Frame("keep", 0.6f, 0.3f);
    res->SetNext(a);
    for (float t : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f}) {
        VXClimate::Interpolate(*a, *b, t, res);
        const float want = std::clamp(t, 0.0f, 1.0f);
        EXPECT_FLOAT_EQ(res->SunIntensity, want) << t;
        EXPECT_FLOAT_EQ(res->CameraFarClip, 2000 * want) << t;
        EXPECT_EQ(res->name, "keep");
        EXPECT_FLOAT_EQ(res->time, 0.6f);
        EXPECT_EQ(res->Next(), a);
    }
    EXPECT_NE(VXClimate::Interpolate(*a, *b, 0.5f), nullptr);
}

// From any start time, a day and a half of ticks keeps the lighting on the clock: the wrap
// segment moves on at midnight, and a clock started past midnight before dawn is not stuck in
// it (with the segment taken as is, a start at 0 would keep the night frame until the time
// passed 1 again, a whole day later).
TEST_F(ClockTest, TheClockWrapsAtMidnightFromEveryStartTime) {
    DayFrames();
    climate->DayLength = 64;
    Wake(0.25f);
    for (float start : {0.0f, 0.125f, 0.2f, 0.25f, 0.4f, 0.5f, 0.8f, 0.875f, 0.9f, 0.984375f}) {
        climate->SetTime(start);
        float expected = start;
        for (int tick = 1; tick <= 96; ++tick) {
            climate->OnTime();
            expected += 1.0f / 64;
            if (expected > 1) expected -= 1;
            ASSERT_NEAR(climate->TimeOfDay, expected, 1e-4f) << "start " << start << " tick " << tick;
            ASSERT_NEAR(climate->Current().SunIntensity, ExpectedDayValue(climate->TimeOfDay), 1e-4f)
                << "start " << start << " tick " << tick << " time " << climate->TimeOfDay;
        }
    }
}

TEST_F(ClockTest, AFrameAtExactlyOneWrapsWithoutDividingByZero) {
    climate->DayClimate = {Frame("dawn", 0.25f, 0.25f), Frame("noon", 0.5f, 0.5f), Frame("midnight", 1.0f, 1.0f)};
    climate->DayLength = 64;
    Wake(0.9375f);
    for (int tick = 0; tick < 24; ++tick) {
        climate->OnTime();
        const float v = climate->Current().SunIntensity;
        ASSERT_TRUE(std::isfinite(v)) << tick;
        ASSERT_TRUE(std::isfinite(RenderSettings::fogEndDistance)) << tick;
        ASSERT_GE(v, 0.25f - 1e-5f);
        ASSERT_LE(v, 1.0f + 1e-5f);
    }
    // Past midnight the clock is in the dawn-to-noon segment.
    EXPECT_EQ(climate->From()->name, "dawn");
    EXPECT_LT(climate->TimeOfDay, 0.5f);
}

TEST_F(ClockTest, DaySpeedScalesOnlyTheDayAndALongDayStandsTheClock) {
    DayFrames();
    climate->DayLength = 1200;
    climate->DaySpeed = 2;
    Wake(0.5f);
    climate->OnTime();
    EXPECT_NEAR(climate->TimeOfDay, 0.5f + 2.0f / 1200, 1e-6f);
    climate->SetTime(0.9f);
    climate->OnTime();
    EXPECT_NEAR(climate->TimeOfDay, 0.9f + 1.0f / 1200, 1e-6f);
    // Stood: the time stays, the lighting is applied again every second.
    climate->DayLength = 100001;
    RenderSettings::ambientLight = Color::magenta;
    climate->OnTime();
    EXPECT_NEAR(climate->TimeOfDay, 0.9f + 1.0f / 1200, 1e-6f);
    EXPECT_NE(RenderSettings::ambientLight, Color::magenta);
}

TEST_F(ClockTest, AFullDayTakesDayLengthTicksOfOneSecond) {
    DayFrames();
    climate->DayLength = 64;
    Wake(0.5f);
    Run(0.25f);  // the first frame arms the first tick a second later
    EXPECT_FLOAT_EQ(climate->TimeOfDay, 0.5f);
    Run(64);
    EXPECT_NEAR(climate->TimeOfDay, 0.5f, 1e-4f);
    EXPECT_TRUE(climate->TickPending());
}

TEST_F(ClockTest, NightMaterialsSwapOnExactlyAtTheNightBounds) {
    DayFrames();
    auto target = Material::Create("Standard");
    auto lit = Material::Create("Unlit/Color");
    lit->SetColor(Color::yellow);
    auto plain = Material::Create("Standard");
    plain->SetColor(Color::gray);
    climate->NightMatMaps = {{target, lit, plain}};
    Wake(0.5f);
    EXPECT_EQ(target->shader(), "Standard");  // by day nothing was applied yet
    struct Case {
        float t;
        bool night;
    };
    for (const Case& c : std::vector<Case>{{0.2f, true}, {0.2001f, false}, {0.7999f, false}, {0.8f, true},
                                           {0.95f, true}, {0.0f, true}, {0.5f, false}}) {
        climate->SetTime(c.t);
        EXPECT_EQ(climate->Night(), c.night) << c.t;
        EXPECT_EQ(target->shader(), c.night ? "Unlit/Color" : "Standard") << c.t;
        EXPECT_EQ(target->color(), c.night ? Color::yellow : Color::gray) << c.t;
    }
    // The tick that crosses into the night applies the set once.
    climate->DayLength = 1000;
    climate->SetTime(0.799f);
    EXPECT_EQ(target->color(), Color::gray);
    climate->OnTime();
    EXPECT_TRUE(climate->Night());
    EXPECT_EQ(target->color(), Color::yellow);
    target->SetColor(Color::blue);  // not applied again while the night lasts
    climate->OnTime();
    EXPECT_EQ(target->color(), Color::blue);
}

TEST_F(ClockTest, PauseAndResumeKeepOneTickChain) {
    DayFrames();
    climate->DayLength = 64;
    Wake(0.5f);
    Run(0.25f);
    ASSERT_TRUE(climate->TickPending());
    // Resume while running: no immediate tick, no second chain.
    climate->Resume();
    EXPECT_FLOAT_EQ(climate->TimeOfDay, 0.5f);
    Run(4);
    EXPECT_NEAR(climate->TimeOfDay, 0.5f + 4.0f / 64, 1e-5f);
    climate->Pause();
    climate->Pause();  // harmless
    EXPECT_FALSE(climate->TickPending());
    Run(5);
    EXPECT_NEAR(climate->TimeOfDay, 0.5f + 4.0f / 64, 1e-5f);
    // Resume ticks at once and goes on a second at a time.
    climate->Resume();
    EXPECT_NEAR(climate->TimeOfDay, 0.5f + 5.0f / 64, 1e-5f);
    Run(3);
    EXPECT_NEAR(climate->TimeOfDay, 0.5f + 8.0f / 64, 1e-5f);
}

TEST_F(ClockTest, AResumeBeforeTheFirstFrameLeavesOneTickChain) {
    DayFrames();
    climate->DayLength = 64;
    Wake(0.5f);
    climate->Resume();  // no tick held yet: ticks at once
    EXPECT_NEAR(climate->TimeOfDay, 0.5f + 1.0f / 64, 1e-5f);
    Run(4.25f);  // the first frame, then four seconds of ticks
    EXPECT_NEAR(climate->TimeOfDay, 0.5f + 5.0f / 64, 1e-5f);
}

TEST_F(ClockTest, OverridesBecomeTheDayLooksAndDestructionRestoresDayAndNoSnow) {
    DayFrames();
    auto lamp = Material::Create("Standard"), roof = Material::Create("Standard");
    auto lampNight = Material::Create("Unlit/Color"), roofSnow = Material::Create("Standard");
    lampNight->SetColor(Color::yellow);
    roofSnow->SetColor(Color::white);
    auto lampDay = Material::Create("Standard"), roofDay = Material::Create("Standard");
    climate->NightMatMaps = {{lamp, lampNight, lampDay}};
    climate->SnowMatMaps = {{roof, roofSnow, roofDay}};
    Wake(0.5f);
    // The world manager's overrides for the lamp (the first one of two counts) and the roof.
    auto lampOverride = Material::Create("Standard"), second = Material::Create("Standard");
    auto roofOverride = Material::Create("Standard");
    lampOverride->SetColor(Color::gray);
    second->SetColor(Color::black);
    roofOverride->SetColor(Color::red);
    climate->SetState(true, true);
    EXPECT_EQ(roof->color(), Color::white);
    climate->UpdateMaterials({{lamp, lampOverride}, {lamp, second}, {roof, roofOverride}});
    EXPECT_EQ(climate->NightMatMaps[0].Inactive, lampOverride);
    EXPECT_EQ(climate->SnowMatMaps[0].Inactive, roofOverride);
    EXPECT_EQ(roof->color(), Color::white);  // snow is on: the snow look is applied again
    climate->SetTime(0.9f);
    EXPECT_EQ(lamp->color(), Color::yellow);
    sky->SetColor("_Color", Color::blue);
    SceneObject::DestroyImmediate(holder);
    EXPECT_EQ(lamp->color(), Color::gray);
    EXPECT_EQ(roof->color(), Color::red);
    EXPECT_EQ(sky->GetColor("_Color"), Color::white);
    EXPECT_EQ(VXClimate::Instance(), nullptr);
    EXPECT_EQ(Timer::ActiveCount(), 0);
}

}  // namespace
