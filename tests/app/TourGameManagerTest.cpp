/*
 * Puts a game manager and a truck in a scene and asks the manager whether given points need a free
 * road. The engine is reset before and after each test.
 */
#include <gtest/gtest.h>

#include "app/TourGameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "world/VXPlayer.h"

class TourGameManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
};

// Traffic clears the road within 50 units of the tracker, only with the beacons on.
TEST_F(TourGameManagerTest, NeedFreeRoadWithBeaconsOnNearTheTracker) {
    auto* gm = SceneObject::Create("GameManager")->AddComponent<TourGameManager>();
    gm->beacons = true;
    // Asked with the beacons on and before the truck exists, so only the missing tracker can make
    // this false.
    EXPECT_FALSE(gm->NeedFreeRoad({0, 0, 0})) << "no tracker";
    SceneObject* truck = SceneObject::Create("Truck");
    truck->transform().SetPosition({10, 0, 10});
    truck->AddComponent<VXPlayer>();
    struct Row {
        Vector3 at;
        bool beacons, expected;
    };
    // The truck stands at (10, 0, 10). z 59.9 is 49.9 away and inside; z 60 is exactly 50 away and
    // already outside; (-20, 0, -20) is about 42.4 away. With the beacons off even distance 0
    // gives false.
    for (const Row& row : {Row{{10, 0, 59.9f}, true, true}, Row{{10, 0, 60}, true, false},
                           Row{{10, 0, 10}, false, false}, Row{{-20, 0, -20}, true, true}}) {
        gm->beacons = row.beacons;
        EXPECT_EQ(gm->NeedFreeRoad(row.at), row.expected) << row.at.x << ", " << row.at.z;
    }
}
