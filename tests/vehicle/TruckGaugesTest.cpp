/*
 * Checks the rules that turn truck state into what the gauges and effects show: speed and gear
 * text, fuel fill and colour, exhaust smoke, grip and the parking brake sign. They are static
 * functions of plain values or a Drivetrain, so no engine is set up, and the cases sit mostly on
 * the edges where a result changes.
 */
#include <gtest/gtest.h>

#include "core/QVTools.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/TruckGauges.h"

TEST(TruckGaugesTest, SpeedTextIsTheShownSpeedRoundedHalvesToEven) {
    Drivetrain d;
    d.velo = 10.0f;  // 50.4 km/h shown
    EXPECT_EQ(TruckGauges::SpeedText(d.FakeVeloKmh()), "50");
    struct Case {
        float kmh;
        const char* text;
    };
    // Ties go to the even neighbour: 14.5 becomes 14 while 15.5 becomes 16.
    for (const Case& c : {Case{14.5f, "14"}, Case{15.5f, "16"}, Case{0.0f, "0"}, Case{99.6f, "100"}})
        EXPECT_EQ(TruckGauges::SpeedText(c.kmh), c.text) << c.kmh;
}

TEST(TruckGaugesTest, FuelGaugeFillsAndColoursAndAnEmptyCapacityShowsEmpty) {
    struct Case {
        float fuel, capacity, fill;
        Color color;
    };
    const Color yellow(1.0f, 0.92f, 0.016f, 1.0f);
    // Green holds from 0.5 up, yellow from 0.3, orange from 0.15 and red below, with a case on
    // each side of every edge. A capacity of zero or less gives a fill of 0 instead of a division.
    const Case cases[] = {
        {100, 100, 1.0f, QVTools::darkgreen}, {50, 100, 0.5f, QVTools::darkgreen}, {49, 100, 0.49f, yellow},
        {30, 100, 0.3f, yellow},              {29, 100, 0.29f, QVTools::orange},   {15, 100, 0.15f, QVTools::orange},
        {14, 100, 0.14f, Color::red},         {0, 100, 0.0f, Color::red},          {10, 0, 0.0f, Color::red},
        {10, -5, 0.0f, Color::red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fuel << " of " << c.capacity);
        const float fill = TruckGauges::FuelFill(c.fuel, c.capacity);
        EXPECT_FLOAT_EQ(fill, c.fill);
        EXPECT_EQ(TruckGauges::FuelColor(fill), c.color);
    }
}

TEST(TruckGaugesTest, ExhaustSmokesWithFuelOnly) {
    const TruckGauges::Exhaust running = TruckGauges::ExhaustSmoke(1000.0f, 0.5f, true);
    EXPECT_TRUE(running.smoking);
    EXPECT_FLOAT_EQ(running.rate, 12.0f);
    EXPECT_FLOAT_EQ(running.speed, 0.5f);
    // Each colour channel is 1 minus the second argument: 0.5 gives mid grey, 1 gives black.
    EXPECT_EQ(running.color, Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(TruckGauges::ExhaustSmoke(1000.0f, 1.0f, true).color, Color::black);
    const TruckGauges::Exhaust empty = TruckGauges::ExhaustSmoke(1000.0f, 1.0f, false);
    EXPECT_FALSE(empty.smoking);
    EXPECT_EQ(empty.rate, 0.0f);
}

TEST(TruckGaugesTest, GripRisesAboveThirtyAndTheParkingBrakeShowsBelowTwo) {
    const auto grip = TruckGauges::GripBoost(100.0f, 0.4f);
    // The result is optional and empty up to and including 30 km/h, so it has to be tested before
    // it is dereferenced.
    ASSERT_TRUE(grip);
    EXPECT_FLOAT_EQ(grip->gripSlip, 0.2f);
    EXPECT_FLOAT_EQ(grip->gripVelo, 0.07f);
    EXPECT_FLOAT_EQ(TruckGauges::GripBoost(40.0f, 3.0f)->gripSlip, 0.5f);
    EXPECT_FALSE(TruckGauges::GripBoost(30.0f, 0.4f)) << "at 30 km/h the wheels keep theirs";
    EXPECT_TRUE(TruckGauges::ParkingBrakeShown(1.99f));
    EXPECT_FALSE(TruckGauges::ParkingBrakeShown(2.0f));
}

TEST(TruckGaugesTest, GearTextCountsForwardGearsFromOne) {
    Drivetrain d;  // [-5, 0, 5, 3.2, 2.1, 1.4, 1]
    struct Case {
        int gear;
        const char* text;
    };
    // Index 0 is reverse and 1 neutral, so a forward gear shows its index minus 1: index 6 reads
    // 5.
    for (const Case& c : {Case{0, "R"}, Case{1, "N"}, Case{2, "1"}, Case{6, "5"}}) {
        d.gear = c.gear;
        EXPECT_EQ(TruckGauges::GearText(d), c.text) << c.gear;
    }
}
