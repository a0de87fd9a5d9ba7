/*
 * Checks SimpleTraffic, the simple driver, both by calling its speed methods directly and by
 * letting it drive down a lane. The Simple subclass opens the protected state, so a test can set
 * the desired speed, the waypoint ahead or the turn signal without driving there first. Car builds
 * the vehicle and Lane the waypoints with trigger volumes through which a driving car picks up its
 * way. Tests that drive need both; tests of one speed step place single waypoints instead.
 */
#include <cmath>
#include <string>
#include <vector>

#include "TrafficTestSupport.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"

namespace {

// The simple driver with its inner state in reach of the tests.
class Simple : public SimpleTraffic {
public:
    using SimpleTraffic::SpeedWithObstacle;
    using SimpleTraffic::UpdateTrafficObstacles;
    void SetDesiredSpeed(float v) { _desiredSpeed = v; }
    // Also enters the car in the waypoint's simple list, so a forced heading leaves the same count
    // there as a driven one. It does not take the car off an earlier waypoint's list.
    void Head(TrafficWaypoint* next, TrafficWaypoint* forward) {
        _next = next;
        _forward = forward;
        if (next) next->AddSimpleVehicle(this);
    }
    void SetTurn(TurnDirection t) { _turn = t; }
    // Returns -1 when there is no lamp, so a check for exactly 0 also proves that the lamp exists
    // and is dark.
    float LeftLamp() const { return _lamps.left ? _lamps.left->GetFloat("_Intensity") : -1; }
    float RightLamp() const { return _lamps.right ? _lamps.right->GetFloat("_Intensity") : -1; }
};

// The in-game controller with the truck's beacons on everywhere.
class BeaconsOn : public TrafficTestGameManager {
public:
    bool NeedFreeRoad(const Vector3&) override { return true; }
};

}  // namespace

class SimpleTrafficTest : public TrafficTest {
protected:
    // A road whose lane waypoints carry trigger volumes.
    Road Lane() {
        Road road = MakeRoad("w", 10, {0, 0, 0}, {0, 0, 10});
        for (TrafficWaypoint* w : road.lane) {
            auto* trigger = w->sceneObject().AddComponent<BoxCollider>();
            trigger->SetTrigger(true);
            trigger->SetSize({3.5f, 3, 1.5f});
        }
        return road;
    }
    Simple* Car(Vector3 at, bool lamps = false) {
        SceneObject* car = SceneObject::Create("Simple");
        // The object stays inactive until its collider, body, masks and lamps are in place, so the
        // driver does not become active half built.
        car->SetActive(false);
        car->layer = VXLayers::Traffic;
        car->transform().SetPosition(at);
        car->AddComponent<BoxCollider>()->SetSize({1.8f, 1.4f, 4.2f});
        car->AddComponent<Rigidbody>()->SetMass(1200);
        auto* s = car->AddComponent<Simple>();
        s->Ground = VXLayers::RoadSurfaceMask;
        s->Traffic = VXLayers::VehicleMask;
        if (lamps)
            for (auto* lamp : {&s->BrakeLight, &s->TurnLeftLight, &s->TurnRightLight}) {
                auto* r = SceneObject::Create("Lamp", &car->transform())->AddComponent<MeshRenderer>();
                r->SetSharedMaterials({Material::Create("Lamp")});
                *lamp = r;
            }
        car->SetActive(true);
        return s;
    }
};

TEST_F(SimpleTrafficTest, DistanceBandsSetTheDesiredSpeed) {
    TrafficWaypoint* far = Waypoint("far", {0, 0, 200}, Vector3::forward);
    Simple* car = Car({0, 1, 0});
    car->Head(far, nullptr);
    struct Row {
        float gap, afterOneStep, settles;  // from 10 m/s, steps of 0.02 s
    };
    // The rows sit on both sides of the limits 16, 10, 3 and 0.5 m, and a gap equal to a limit
    // belongs to the gentler band. The loss per step divided by 0.02 s is the braking: 0.2 gives
    // 10 m/s², 0.24 gives 12 and 0.48 gives 24. Below 0.5 m the speed drops to 0 in one step.
    for (const Row& row : std::vector<Row>{{16, 10, 10},
                                           {15.9f, 9.8f, 0},
                                           {12, 9.8f, 0},
                                           {10, 9.8f, 0},
                                           {9.9f, 9.76f, 0},
                                           {3, 9.76f, 0},
                                           {2.9f, 9.52f, 0},
                                           {0.5f, 9.52f, 0},
                                           {0.4f, 0, 0}}) {
        SCOPED_TRACE("gap " + std::to_string(row.gap));
        // Set again for every row, so that no row starts from what the one before left behind.
        car->SetDesiredSpeed(10);
        EXPECT_NEAR(car->SpeedWithObstacle(10, row.gap, 0.02f), row.afterOneStep, 1e-4);
        float v = 10;
        // 3000 steps of 0.02 s are 60 s, ample for the gentlest braking, which needs about 1 s
        // from 10 m/s.
        for (int i = 0; i < 3000; ++i) v = car->SpeedWithObstacle(v, row.gap, 0.02f);
        EXPECT_NEAR(v, row.settles, 1e-3) << "no floor speed, unlike the physics car";
    }
}

TEST_F(SimpleTrafficTest, ARedLightJustAheadStopsTheCarAtOnceAtAnySpeed) {
    // The stop waypoint is 0.9 m ahead and at the car's own height.
    TrafficWaypoint* w = Waypoint("w", {0, 1, 0.9f}, Vector3::forward);
    w->SetStop(true);
    Simple* car = Car({0, 1, 0});
    car->RaycastOrigin = &car->transform();
    car->Head(w, nullptr);
    car->SetDesiredSpeed(10);
    EXPECT_EQ(car->UpdateTrafficObstacles(0.02f), 0.0f);
    w->transform().SetPosition({0, 1, 30});
    EXPECT_GT(car->UpdateTrafficObstacles(0.02f), 9.0f) << "far off: braking by impact only";
}

TEST_F(SimpleTrafficTest, FollowsTheLaneFromTheWaypointItIsPlacedOn) {
    Road road = Lane();
    Simple* car = Car({0, 1, 0});  // inside the first waypoint's volume, as the traffic system places it
    RunUntil(6);
    ASSERT_NE(car->Next(), nullptr) << "took the first waypoint it met";
    EXPECT_GT(car->transform().position().z, 10);
    EXPECT_NEAR(car->transform().position().x, 0, 0.3f);
    EXPECT_NEAR(car->transform().position().y, 1, 0.05f) << "held at GroundOffset";
    EXPECT_EQ(car->Next()->GetSimpleVehicleCount(), 1);
    // Taken back: no waypoint's simple list holds it.
    car->Reset();
    // The count must fall to 0 on the whole lane, not just on the waypoint the car was heading
    // for, or a recycled car would still count as traffic there.
    for (TrafficWaypoint* w : road.lane) EXPECT_EQ(w->GetSimpleVehicleCount(), 0);
}

TEST_F(SimpleTrafficTest, HazardsBlinkOnlyTheRightLamp) {
    TrafficWaypoint* w = Waypoint("w", {0, 1, 100}, Vector3::forward);
    Simple* car = Car({0, 1, 0}, true);
    Frames(1);
    car->Head(w, nullptr);
    car->SetTurn(TurnDirection::Hazards);
    bool lit = false;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        EXPECT_EQ(car->LeftLamp(), 0.0f);
        // Blinking leaves some frames dark, so one lit frame out of sixty is enough, while the
        // left lamp must be dark in all of them.
        lit = lit || car->RightLamp() > 0;
    }
    EXPECT_TRUE(lit);
}

TEST_F(SimpleTrafficTest, WithTheBeaconsOnTheCarAimsRightOfItsNextWaypoint) {
    SceneObject::Create("Beacons")->AddComponent<BeaconsOn>();
    // The returned road is not needed, as the car finds the waypoints through their volumes.
    Lane();
    Simple* car = Car({0, 1, 0});
    RunUntil(4);
    ASSERT_NE(car->Next(), nullptr);
    EXPECT_EQ(car->Turn(), TurnDirection::Right);
    // The car drives towards +z, so its right is +x. Without the beacons the same lane keeps it
    // within 0.3 m of the middle.
    EXPECT_GT(car->transform().position().x, 0.8f) << "towards the right of the lane";
}
