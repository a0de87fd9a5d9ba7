#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vehicle/TravelMeter.h"

// One road cell of 108 units counts 1000 m; the achievement hears whole kilometres only, and the
// metres beyond them wait for the next report.
TEST(TravelMeterTest, CountsMetresAndReportsWholeKilometresWithTheRemainderCarried) {
    struct Step {
        float units;
        int metres;    // shown afterwards
        int reported;  // kilometres reported by this step
        int carried;   // metres reported so far
    };
    const Step steps[] = {
        {107, 991, 0, 0},             // 107 units are 990.74 m: 991
        {1, 1000, 1, 1000},           // the first kilometre
        {270, 3500, 2, 3000},         // 2.5 km more: two reported, 500 m carried
        {54, 4000, 1, 4000},          // the carried 500 m and 500 m new make the next one
        {0, 4000, 0, 4000},
        {-5, 4000, 0, 4000},          // never backwards
        {std::nanf(""), 4000, 0, 4000},
        {std::numeric_limits<float>::infinity(), 4000, 0, 4000},
    };
    TravelMeter meter;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.units);
        EXPECT_EQ(meter.Add(s.units), s.reported);
        EXPECT_EQ(meter.TravelDistance(), s.metres);
        EXPECT_EQ(meter.Reported(), s.carried);
    }
}

TEST(TravelMeterTest, RoundsHalvesToEvenAndSettingReplacesTheUnits) {
    TravelMeter meter;
    meter.Add(6.75f);  // exactly 62.5 m
    EXPECT_EQ(meter.TravelDistance(), 62);
    meter.Add(13.5f);  // 187.5 m
    EXPECT_EQ(meter.TravelDistance(), 188);
    meter.SetTravelDistance(216);
    EXPECT_EQ(meter.Units(), 216.0f);
    EXPECT_EQ(meter.TravelDistance(), 2000);
    meter.SetTravelDistance(0);
    EXPECT_EQ(meter.TravelDistance(), 0);
}
