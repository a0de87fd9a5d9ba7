/*
 * Checks the options that go with a world tour: its frame count, the traffic and beacons flags,
 * the hour of the day, and rain and snow. Defaults are read from an untouched Options before
 * parsing, since they stand for "not asked for". Flags are refused when given a value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ParseOptionsSupport.h"
#include "app/Options.h"


TEST(WorldTourOption, TakesAPositiveFrameCount) {
    Options o;
    std::string error;
    EXPECT_EQ(o.worldTour, 0) << "no tour unless asked for";
    ASSERT_TRUE(Parse({"--world-tour", "600", "--screenshot", "/tmp/top.png"}, o, error)) << error;
    EXPECT_EQ(o.worldTour, 600);
    EXPECT_EQ(o.screenshot, "/tmp/top.png");
    // The empty string is an argument of its own, so it is refused as a bad value with empty
    // quotes. That differs from the case below, where nothing follows the option.
    for (const char* bad : {"0", "-5", "ten", "1.5", ""}) {
        Options b;
        std::string e;
        EXPECT_FALSE(Parse({"--world-tour", bad}, b, e)) << bad;
        EXPECT_EQ(e, "--world-tour \"" + std::string(bad) + "\": expected a whole number of frames, 1 or more") << bad;
    }
    Options missing;
    EXPECT_FALSE(Parse({"--world-tour"}, missing, error));
}

TEST(WorldTourOption, TrafficIsAFlag) {
    Options o;
    std::string error;
    EXPECT_FALSE(o.traffic) << "no traffic unless asked for";
    ASSERT_TRUE(Parse({"--world-tour", "600", "--traffic"}, o, error)) << error;
    EXPECT_TRUE(o.traffic);
    // A fresh Options, as the first already has traffic on.
    Options b;
    EXPECT_FALSE(Parse({"--traffic=1"}, b, error));
    EXPECT_EQ(error, "--traffic takes no value");
}

TEST(WorldTourOption, BeaconsIsAFlag) {
    Options o;
    std::string error;
    EXPECT_FALSE(o.beacons) << "beacons off unless asked for";
    ASSERT_TRUE(Parse({"--world-tour", "600", "--traffic", "--beacons"}, o, error)) << error;
    EXPECT_TRUE(o.beacons);
}

TEST(WorldTourOption, TimeOfDayTakesAnHourAndRainAndSnowAreFlags) {
    Options o;
    std::string error;
    // Hour 0 is a valid time, so "not set" has to be a negative number.
    EXPECT_LT(o.timeOfDay, 0) << "no climate unless asked for";
    EXPECT_FALSE(o.rain);
    EXPECT_FALSE(o.snow);
    struct Case {
        const char* value;
        float hour;  // < 0: refused
    };
    // Both ends are allowed, 0 and 24. -1 in the hour column marks a refusal, so the row with the
    // text -1 expects an error and not that hour. nan is refused too, though it compares false
    // with both limits.
    for (const Case& c : std::vector<Case>{{"0", 0}, {"6.5", 6.5f}, {"18", 18}, {"24", 24}, {"-1", -1}, {"24.5", -1},
                                           {"noon", -1}, {"nan", -1}, {"", -1}}) {
        Options t;
        std::string e;
        const bool ok = Parse({"--world-tour", "60", "--time-of-day", c.value}, t, e);
        EXPECT_EQ(ok, c.hour >= 0) << c.value;
        // The hour is compared only after a successful parse; the error text is checked only after
        // a refusal.
        if (ok) {
            EXPECT_FLOAT_EQ(t.timeOfDay, c.hour);
        } else {
            EXPECT_EQ(e, "--time-of-day \"" + std::string(c.value) + "\": expected an hour from 0 to 24, such as 6.5");
        }
    }
    ASSERT_TRUE(Parse({"--world-tour", "60", "--rain", "--snow"}, o, error)) << error;
    EXPECT_TRUE(o.rain);
    EXPECT_TRUE(o.snow);
    EXPECT_FALSE(Parse({"--rain=yes"}, o, error));
    EXPECT_EQ(error, "--rain takes no value");
}
