#include <gtest/gtest.h>

#include <string>

#include "TrafficTestSupport.h"
#include "world/TrafficDriving.h"
#include "world/TrafficWaypoint.h"

namespace {

class TrafficDrivingRoadTest : public TrafficTest {};

// Passing the waypoint a car heads for, on a lane w0 -> w1 -> w2 that ends at w2.
TEST_F(TrafficDrivingRoadTest, PassingTheNextWaypointTakesTheWayOnOrEndsTheRoad) {
    const Road road = MakeRoad("w", 3, {0, 0, 0}, {0, 0, 10});
    road.lane[1]->Turn = TurnDirection::Left;
    auto name = [](const Ref<TrafficWaypoint>& w) { return w ? w->sceneObject().name : std::string("none"); };
    struct Case {
        int next, forward;  // lane indices, -1 for none
        bool goesOn;
        std::string last, nextAfter, forwardAfter;
        bool left;  // the car let go of the waypoint it reached
        TurnDirection turn;
    };
    const Case cases[] = {
        {0, 1, true, "w0", "w1", "w2", false, TurnDirection::Left},
        {0, -1, true, "w0", "w1", "w2", false, TurnDirection::Left},       // the way on is chosen
        {1, 2, false, "w1", "w1", "none", false, TurnDirection::Right},    // nothing beyond w2
        {2, -1, false, "w2", "none", "none", true, TurnDirection::Right},  // nothing after w2
    };
    SceneObject* car = SceneObject::Create("Car");
    for (const Case& c : cases) {
        const std::string what = "heading for w" + std::to_string(c.next) + ", then " + std::to_string(c.forward);
        Ref<TrafficWaypoint> last, next = road.lane[static_cast<std::size_t>(c.next)], forward;
        if (c.forward >= 0) forward = road.lane[static_cast<std::size_t>(c.forward)];
        float fwddistance = -1;
        TurnDirection turn = TurnDirection::Right;
        bool left = false;
        std::string taken = "none";
        const bool goesOn = TrafficDriving::PassNext(
            {last, next, forward, fwddistance, turn}, *car, [&] { left = true; },
            [&](TrafficWaypoint* w) {
                taken = w->sceneObject().name;
                next = w;
            });
        EXPECT_EQ(goesOn, c.goesOn) << what;
        EXPECT_EQ(name(last), c.last) << what;
        EXPECT_EQ(name(next), c.nextAfter) << what;
        EXPECT_EQ(name(forward), c.forwardAfter) << what;
        EXPECT_EQ(left, c.left) << what;
        EXPECT_EQ(taken, c.goesOn ? c.nextAfter : "none") << what;
        EXPECT_EQ(turn, c.turn) << what;
        EXPECT_FLOAT_EQ(fwddistance, c.goesOn ? 10.0f : -1.0f) << what;
    }
}

// A braking starts once per rule: the same rule again keeps its rate, another rule or a clear
// starts it anew.
TEST(TrafficDrivingTest, BrakingStartsOncePerRule) {
    TrafficDriving::Braking b;
    struct Step {
        int cause;
        float v, t;
        bool starts;
        float rate;
    };
    const Step steps[] = {
        {2, 10, 2, true, 5},   // the first rule
        {2, 8, 1, false, 5},   // the same rule: its rate stays
        {4, 8, 2, true, 4},    // another rule
        {4, 6, 0, false, 4},   // at the point already: still the same braking
        {0, 0, 0, false, -1},  // cleared
        {4, 6, 0, true, 0},    // the same rule after a clear starts again; a time of 0 has rate 0
        {4, 6, 3, false, 0},   // a rate of 0 is a braking too
    };
    for (const Step& s : steps) {
        const std::string what = "rule " + std::to_string(s.cause);
        if (s.cause == 0) {
            b.Clear();
        } else {
            EXPECT_EQ(b.Start(s.cause, s.v, s.t), s.starts) << what;
            EXPECT_EQ(b.type, s.cause) << what;
        }
        EXPECT_FLOAT_EQ(b.rate, s.rate) << what;
    }
    EXPECT_EQ(b.type, 4);
}

}  // namespace
