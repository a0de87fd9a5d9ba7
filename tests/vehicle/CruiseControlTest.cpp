/*
 * Checks cruise control as a sequence of calls with no truck behind it: Switch turns it on or off,
 * Input applies the pedals for one frame, and Step takes the current speed and sets the throttle.
 * Each test drives a fresh CruiseControl and collects what its callback was told, so a state
 * change that is missed or reported twice shows up in the list. Speeds are in m/s and pedals run
 * from 0 to 1.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/QVObject.h"
#include "vehicle/CruiseControl.h"

namespace {

constexpr float kDt = 0.02f;

// The states a cruise switch's callback was told, in order.
struct Reports {
    std::vector<bool> states;
    // The lambda holds a pointer to this object, so a Reports must stay in place for as long as
    // the cruise may still call it.
    QVTools::CallbackArg Callback() {
        return QVTools::CallbackArg([this](const QVObject& o) { states.push_back(*o.Get<bool>()); });
    }
};

}  // namespace

TEST(CruiseControlTest, SwitchesOnlyAboveFiveAndOffWithTheStoredCallback) {
    CruiseControl cruise;
    Reports first, second;
    cruise.Switch(5.0f, first.Callback());  // at 5 m/s nothing happens
    EXPECT_FALSE(cruise.On());
    EXPECT_TRUE(first.states.empty());

    cruise.Switch(20.0f, first.Callback());
    EXPECT_TRUE(cruise.On());
    EXPECT_EQ(cruise.SetSpeed(), 20.0f);
    EXPECT_EQ(first.states, std::vector<bool>{true});

    cruise.Switch(25.0f, second.Callback());  // off: the callback stored when it went on hears it
    EXPECT_FALSE(cruise.On());
    EXPECT_EQ(cruise.Throttle(), 0.0f);
    EXPECT_EQ(first.states, (std::vector<bool>{true, false}));
    EXPECT_TRUE(second.states.empty());
}

TEST(CruiseControlTest, BrakeLowersThrottleRaisesAndTheThrottleIsCruises) {
    struct Case {
        const char* name;
        float throttle, brake, seconds;
        float setSpeed;  // afterwards, 0: dropped
        std::vector<bool> reports;
    };
    // Half brake takes 4 m/s off the set speed each second: 1 s gives 20 - 4 = 16, and 3.8 s would
    // give 4.8, under the limit of 5, so cruise drops out and reads 0. Full throttle adds 1 m/s
    // each second.
    const Case cases[] = {
        {"brake held 1 s", 0.0f, 0.5f, 1.0f, 16.0f, {true}},
        {"brake held until below 5", 0.0f, 0.5f, 3.8f, 0.0f, {true, false}},
        {"light brake", 0.0f, 0.2f, 1.0f, 20.0f, {true}},
        {"throttle held 2 s", 1.0f, 0.0f, 2.0f, 22.0f, {true}},
        {"throttle at 0.9", 0.9f, 0.0f, 2.0f, 20.0f, {true}},
        {"brake wins over throttle", 1.0f, 0.5f, 1.0f, 16.0f, {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CruiseControl cruise;
        Reports reports;
        cruise.Switch(20.0f, reports.Callback());
        ASSERT_TRUE(cruise.Step(18.0f));  // speed error 2 m/s: throttle lerp(0.1, 1, 0.5)
        EXPECT_FLOAT_EQ(cruise.Throttle(), 0.55f);
        // Adding 0.5 before the cut rounds to the nearest frame, so 3.8 / 0.02 gives 190 even if
        // the float quotient falls just short.
        const int frames = static_cast<int>(c.seconds / kDt + 0.5f);
        for (int i = 0; i < frames; ++i) {
            float throttle = c.throttle;
            cruise.Input(throttle, c.brake, kDt);
            // After a drop-out the throttle belongs to the driver again, so the comparison holds
            // only while cruise is on.
            if (cruise.On()) {
                EXPECT_EQ(throttle, cruise.Throttle());
            }
        }
        EXPECT_NEAR(cruise.SetSpeed(), c.setSpeed, 1e-3f);
        EXPECT_EQ(reports.states, c.reports);
    }
}

TEST(CruiseControlTest, DropsBelowThreeAndFollowsTheSpeedError) {
    CruiseControl cruise;
    Reports reports;
    float throttle = 0.3f;
    cruise.Input(throttle, 0.0f, kDt);  // off: the driver's throttle stays
    EXPECT_EQ(throttle, 0.3f);
    EXPECT_TRUE(cruise.Step(1.0f));  // off: nothing to skip

    cruise.Switch(20.0f, reports.Callback());
    struct Point {
        float velo, throttle;
    };
    // The throttle rises from 0.1 at no error to 1 at 4 m/s too slow, and is clamped at both ends:
    // 10 m/s too slow still gives 1, and 5 m/s too fast still gives 0.1.
    for (const Point& p : {Point{20.0f, 0.1f}, Point{16.0f, 1.0f}, Point{10.0f, 1.0f}, Point{25.0f, 0.1f}}) {
        EXPECT_TRUE(cruise.Step(p.velo));
        EXPECT_FLOAT_EQ(cruise.Throttle(), p.throttle) << p.velo;
    }
    // Exactly 3 m/s still counts as driving; the limit is crossed only below it.
    EXPECT_TRUE(cruise.Step(3.0f));
    EXPECT_FALSE(cruise.Step(2.9f)) << "an obstacle slowed the truck: the step's work stops";
    EXPECT_FALSE(cruise.On());
    EXPECT_EQ(reports.states, (std::vector<bool>{true, false}));
}
