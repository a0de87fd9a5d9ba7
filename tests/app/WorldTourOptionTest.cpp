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
