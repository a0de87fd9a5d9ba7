/*
 * Exercises the traffic system from outside: a test lays waypoints, sets down a truck, hands a
 * pool of cars to MakeSystem, then calls SpawnTick, Activate, Resume or Clear directly or lets
 * Engine::Frame run the clock. Results are read from Running(), Available(), Spawns() and the
 * counters in Stats(), and ExpectPoolInvariants checks the pool after steps that move cars. The
 * fixture keeps the player's state in gm, whose waypoint and truck are moved together because the
 * search starts from that waypoint. Tests that rebuild the scene for a table row call
 * Engine::Reset and then SetUp first, so cars, counters and registrations of one row do not reach
 * the next.
 */
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "TrafficTestSupport.h"
#include "platform/engine/Log.h"
#include "platform/engine/Timer.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"

namespace {

constexpr int kOccluderLayer = 20;

// A wall on the occluder layer across the road at z, hiding what lies beyond it from the truck.
void Wall(float z) {
    SceneObject* w = SceneObject::Create("Wall");
    w->layer = kOccluderLayer;
    w->transform().SetPosition({0, 5, z});
    // Centred at y = 5 and 10 high, the wall stands from y = 0 to 10, and its depth of 1 reaches
    // half a unit either side of z. Wall(22) fills 21.5 to 22.5, so the waypoint at 20 stays in
    // front of it and the one at 30 falls behind.
    w->AddComponent<BoxCollider>()->SetSize({100, 10, 1});
}

}  // namespace

// --- The spawn search --------------------------------------------------------------------------

TEST_F(TrafficTest, SpawnPointsLieBeyondSpawnDistanceByRoadDistance) {
    // Without the ray a point must lie farther than spawnDistance: at 50 the waypoint at exactly
    // 50 fails and index 6 at 60 is offered. With the ray, a point in sight must be beyond twice
    // spawnDistance (20 gives 40, so index 5 at 50), while a hidden one only has to be beyond 16:
    // behind the wall at 5 the waypoint at 10 is still too near and index 2 at 20 is taken.
    struct Row {
        const char* name;
        bool diagonal;
        float spawnDistance;
        bool checkRay;
        float wall;  // z of a wall hiding the road beyond it (0: none)
        int expected;  // index of the lane waypoint offered, with its opposite
    };
    // Waypoints every 10 units of road distance; on the diagonal road a step is (5, 0, 5), so its
    // straight length is only 7.07 and a straight-distance search would pick other points.
    const std::vector<Row> rows = {
        {"straight, first beyond 50", false, 50, false, 0, 6},
        {"straight, exactly at 60 is not beyond", false, 60, false, 0, 7},
        {"straight, 60 is just beyond 59.5", false, 59.5f, false, 0, 6},
        {"diagonal, first beyond 50", true, 50, false, 0, 6},
        {"diagonal, exactly at 60", true, 60, false, 0, 7},
        {"diagonal, just beyond 59.5", true, 59.5f, false, 0, 6},
        {"ray, all in sight: first beyond twice 20", false, 20, true, 0, 5},
        {"ray, all in sight: exactly at twice 25 is not beyond", false, 25, true, 0, 6},
        {"diagonal ray, all in sight: beyond twice 20", true, 20, true, 0, 5},
        {"ray, hidden behind a wall from 30 on", false, 50, true, 22, 3},
        {"ray, hidden but not yet beyond 16", false, 50, true, 5, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Engine::Reset();
        SetUp();
        if (row.wall > 0) Wall(row.wall);
        // Road distance adds the x and z parts of a step, so (5, 0, 5) counts 5 + 5 = 10, just
        // like (0, 0, 10). Index 6 is therefore at 60 on both roads, though only 42.4 away in a
        // straight line on the diagonal one; a straight-distance search beyond 50 would run on to
        // index 8 at 56.6.
        const Vector3 step = row.diagonal ? Vector3(5, 0, 5) : Vector3(0, 0, 10);
        Road road = MakeRoad("w", 20, Vector3::zero, step);
        MakeTruck(road.lane[0]->transform().position(), road.lane[0]);
        ProbeTraffic* ts = MakeSystem({}, [&](ProbeTraffic& t) {
            // With room for one car, the first pair of points is enough and the search stops
            // there, so the list holds that pair and nothing from farther along the road.
            t.VehicleLimit = 1;
            t.SpawnDistance = row.spawnDistance;
            t.CheckSpawnRay = row.checkRay;
            t.SpawnOcclusionMask = LayerMask::Of(kOccluderLayer);
        });
        ts->SpawnTick();  // no car in the pool: the candidates stay
        const std::string i = std::to_string(row.expected);
        // The comparison is exact and ordered: the lane's waypoint comes first, its opposite
        // second, and an extra pair would fail the row too.
        EXPECT_EQ(Names(ts->Spawns()), (std::vector<std::string>{"w" + i, "w'" + i}));
    }
}

// The trunk's waypoints lie at 0, 10 and 20, all inside the spawn distance of 50, so whatever is
// offered comes from a branch. A limit of 1 is met by the pair from a; a limit of 2 makes the
// search go on into b.
TEST_F(TrafficTest, ForksAreSearchedInOrderUntilEnoughPointsAreFound) {
    struct Row {
        const char* name;
        int limit;
        bool noneInMiddle;  // the fork's links are [a, none, b]
        bool noneFirst;     // the fork's links are [none, a, b]: the search ends
        // Null leaves b's tag as MakeRoad set it.
        const char* tagB;   // tag of b's first waypoint
        std::vector<std::string> expected;
    };
    const std::vector<Row> rows = {
        {"both branches", 2, false, false, nullptr, {"a1", "a'1", "b1", "b'1"}},
        {"one is enough: b is not searched", 1, false, false, nullptr, {"a1", "a'1"}},
        {"a none link past the first is skipped", 2, true, false, nullptr, {"a1", "a'1", "b1", "b'1"}},
        {"a none first link ends the search", 2, false, true, nullptr, {}},
        {"a branch starting at NoTraffic adds nothing", 2, false, false, "NoTraffic", {"a1", "a'1"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Engine::Reset();
        SetUp();
        Road trunk = MakeRoad("t", 3, Vector3::zero, {0, 0, 10});
        // The fork at road distance 20; each branch's first point at 40, its second at 60.
        Road a = MakeRoad("a", 5, {-10, 0, 30}, {-10, 0, 10});
        // A branch step counts 10 + 10 = 20 whichever way x runs, which is how the first point
        // gets to 20 + 20 = 40 and the second to 60. Index 1 is thus the first beyond 50 on either
        // branch.
        Road b = MakeRoad("b", 5, {10, 0, 30}, {10, 0, 10});
        if (row.tagB) b.lane[0]->sceneObject().tag = row.tagB;
        TrafficWaypoint* fork = trunk.lane[2];
        // Starts an empty list of links, so the fork has just the ones added below, in that order.
        // The order matters: a none link ends the search in first place but is passed over between
        // a and b.
        fork->Destinations.emplace();
        if (row.noneFirst) fork->Destinations->emplace_back(nullptr);
        fork->Destinations->emplace_back(a.lane[0]);
        if (row.noneInMiddle) fork->Destinations->emplace_back(nullptr);
        fork->Destinations->emplace_back(b.lane[0]);
        MakeTruck(Vector3(0, kHeight, 0), trunk.lane[0]);
        ProbeTraffic* ts = MakeSystem({}, [&](ProbeTraffic& t) {
            t.VehicleLimit = row.limit;
            t.SpawnDistance = 50;
        });
        ts->SpawnTick();
        EXPECT_EQ(Names(ts->Spawns()), row.expected);
    }
}

// The mark goes on the starting waypoint alone. The eleven after it are open and reach z = 110,
// well beyond the spawn distance, so an empty result shows that the search gave up at its start
// and not for want of a distant point.
TEST_F(TrafficTest, TheSearchNeverStartsAtAClosedOrTaggedWaypoint) {
    for (const char* what : {"NoTraffic", "NoTruckSpawn", "closed"}) {
        SCOPED_TRACE(what);
        Engine::Reset();
        SetUp();
        Road road = MakeRoad("w", 12, Vector3::zero, {0, 0, 10});
        if (std::string(what) == "closed")
            road.lane[0]->SpeedLimit = -1;
        else
            road.lane[0]->sceneObject().tag = what;
        MakeTruck(road.lane[0]->transform().position(), road.lane[0]);
        ProbeTraffic* ts = MakeSystem({});
        ts->SpawnTick();
        EXPECT_TRUE(ts->Spawns().empty());
        // The pool is empty here as well, yet the tick still searches and counts its failure.
        EXPECT_EQ(ts->Stats().noSpawn, 1);
    }
}

TEST_F(TrafficTest, SightRayOfAPointBesideTheTruckIsNotCastBackwards) {
    // A point half a unit from the truck with a wall just behind it: a ray of length
    // distance - 1 would run the wrong way and find the wall.
    Road road = MakeRoad("w", 3, Vector3::zero, {0, 0, 10});
    SceneObject* wall = SceneObject::Create("Wall");
    wall->layer = kOccluderLayer;
    // With a depth of 0.2 the wall fills 10.2 to 10.4. It stands just past lane[1] at z = 10, on
    // the side away from the truck at 9.5.
    wall->transform().SetPosition({0, kHeight, 10.3f});
    wall->AddComponent<BoxCollider>()->SetSize({10, 10, 0.2f});
    SceneObject* truck = MakeTruck(Vector3(0, kHeight, 9.5f), road.lane[0]);
    ProbeTraffic* ts = MakeSystem({}, [](ProbeTraffic& t) { t.SpawnOcclusionMask = LayerMask::Of(kOccluderLayer); });
    // At 0.5 the length distance - 1 would be -0.5, which from the point at 10 runs away from the
    // truck to 10.5, through the wall. At 1.0 the length is exactly 0, the edge of the same case.
    // Both must count as in sight.
    for (float d : {0.5f, 1.0f}) {
        truck->transform().SetPosition(Vector3(0, kHeight, 10.0f - d));
        EXPECT_TRUE(ts->IsPlayerVisible(truck->transform(), road.lane[1])) << d;
    }
    // Farther away the wall between them hides the point.
    truck->transform().SetPosition(Vector3(0, kHeight, 13));
    // The truck is now 3 units away on the other side, so a ray of length 2 from the point runs
    // from z = 10 to 12 and crosses the wall. This also proves that the wall is on a layer the
    // mask sees, so the two results above are not hits missed by mistake.
    EXPECT_FALSE(ts->IsPlayerVisible(truck->transform(), road.lane[1]));
}

// Each row changes one condition from a free point, and the pairs of rows close in on a limit from
// both sides: the truck between 9 and 11 units, a registered car above 20 km/h with 20 itself
// allowed, a running car between 7.9 and 8.1 units.
TEST_F(TrafficTest, SafetyTest) {
    struct Row {
        const char* name;
        float truckZ;
        float carSpeed;   // km/h of a car registered on the point (<0: none)
        float runningAt;  // distance of a running car from the point (<0: none)
        bool custom;      // what the custom check says
        const char* tag;
        bool safe;
    };
    const std::vector<Row> rows = {
        {"free", 0, -1, -1, true, nullptr, true},
        {"truck 9 units away", 11, -1, -1, true, nullptr, false},
        {"truck 11 units away", 9, -1, -1, true, nullptr, true},
        {"a car heading there at 21 km/h", 0, 21, -1, true, nullptr, false},
        {"a car heading there at 20 km/h", 0, 20, -1, true, nullptr, true},
        {"a running car 7.9 units away", 0, -1, 7.9f, true, nullptr, false},
        {"a running car 8.1 units away", 0, -1, 8.1f, true, nullptr, true},
        {"the custom check says no", 0, -1, -1, false, nullptr, false},
        {"NoTraffic", 0, -1, -1, true, "NoTraffic", false},
        {"NoTruckSpawn", 0, -1, -1, true, "NoTruckSpawn", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Engine::Reset();
        SetUp();
        TrafficWaypoint* w = Waypoint("w", {0, kHeight, 20}, Vector3::forward);
        if (row.tag) w->sceneObject().tag = row.tag;
        MakeTruck({0, kHeight, row.truckZ}, nullptr);
        // This car is left out of the system's pool, so it can only affect the result through the
        // waypoint's own list of vehicles. The other one is in the pool and, once activated, tests
        // the distance to running cars.
        SceneObject* registered = MakeCar("registered");
        SceneObject* running = MakeCar("running");
        ProbeTraffic* ts = MakeSystem({running});
        if (row.carSpeed >= 0) {
            registered->GetComponent<ProbeCar>()->SetSpeed(row.carSpeed);
            w->AddPriorityVehicle(registered->GetComponent<ProbeCar>());
        } else {
            registered->SetActive(false);
        }
        if (row.runningAt >= 0) {
            // The car is moved along x only, at the waypoint's own height and z, so runningAt is
            // the whole distance between the two.
            running->transform().SetPosition({row.runningAt, kHeight, 20});
            ts->Activate(running);
        }
        // The custom check receives the candidate waypoint wrapped in a QVObject as a Ref, and its
        // answer can veto a point that passes the other conditions.
        ts->SetCustomSafeCheck([&row, w](const QVObject& o) {
            EXPECT_EQ(o.As<Ref<TrafficWaypoint>>().get(), w);
            return row.custom;
        });
        EXPECT_EQ(ts->IsSafeSpawn(w), row.safe);
    }
}

// --- Placement -----------------------------------------------------------------------------------

TEST_F(TrafficTest, ATickPlacesOneCarOnTheGroundAtASpawnPoint) {
    Road road = MakeRoad("w", 12, Vector3::zero, {0, 0, 10});
    MakeTruck(road.lane[0]->transform().position(), road.lane[0]);
    std::vector<SceneObject*> cars{MakeCar("car0"), MakeCar("car1"), MakeCar("car2")};
    for (SceneObject* c : cars) {
        auto* logic = c->GetComponent<ProbeCar>();
        // Steering and brake start away from zero so that the zeros expected after placement prove
        // they were reset. A car coming back to the pool may still hold the inputs of its last
        // drive.
        logic->steer = 0.7f;
        logic->brake = 1;
    }
    ProbeTraffic* ts = MakeSystem(cars, [](ProbeTraffic& t) { t.VehicleLimit = 3; });
    ExpectPoolInvariants(*ts);
    for (SceneObject* c : cars) EXPECT_FALSE(c->activeSelf()) << "the pool starts inactive";

    ts->SpawnTick();
    ExpectPoolInvariants(*ts);
    ASSERT_EQ(ts->Running().size(), 1u) << "at most one car per tick";
    SceneObject* car = ts->Running()[0].get();
    auto* logic = car->GetComponent<ProbeCar>();
    TrafficWaypoint* at = logic->Next();
    ASSERT_NE(at, nullptr);
    // Index 6 at z = 60 is the first beyond 50 on the lane and on its opposite. Which of the two
    // gets the car is left open, so the test accepts either.
    EXPECT_TRUE(at == road.lane[6] || at == road.back[6]) << at->sceneObject().name;
    EXPECT_EQ(at->GetPriorityVehicleCount(), 0) << "the spawn waypoint is not registered";
    // Set down on the ground hit below the point, by its ground offset, facing the lane's way.
    const Vector3 p = car->transform().position(), w = at->transform().position();
    EXPECT_NEAR(p.x, w.x, 1e-4f);
    EXPECT_NEAR(p.z, w.z, 1e-4f);
    EXPECT_NEAR(p.y, logic->GroundOffset, 0.01f);  // the ground's top is y = 0
    EXPECT_TRUE(Vector3::Equals(car->transform().forward(), at->transform().forward(), 1e-4f));
    EXPECT_EQ(logic->steer, 0);
    EXPECT_EQ(logic->brake, 0);
    // It rolls on with half of what the body still had (nothing, back from the pool) and no spin.
    auto* body = car->GetComponent<Rigidbody>();
    EXPECT_TRUE(Vector3::Equals(body->velocity(), Vector3::zero, 1e-5f));
    EXPECT_TRUE(Vector3::Equals(body->angularVelocity(), Vector3::zero, 1e-5f));
    EXPECT_EQ(ts->Stats().placed, 1);

    // Both points beyond 50 are now within 8 units of that car: the next tick places nothing.
    ts->SpawnTick();
    // The one car still holds the only pair of candidates, so the tick counts as a failed search
    // although two cars and two places are left.
    EXPECT_EQ(ts->Running().size(), 1u);
    EXPECT_EQ(ts->Stats().noSpawn, 1);
    // One waypoint on, the points beyond 50 are free again.
    gm->waypoint = road.lane[1];
    // From z = 10 the first waypoint beyond 50 is index 7 at 70. No frame has run, so the first
    // car still stands at 60, 10 units away and outside the 8 unit limit.
    gm->truck->transform().SetPosition(road.lane[1]->transform().position());
    ts->SpawnTick();
    ExpectPoolInvariants(*ts);
    ASSERT_EQ(ts->Running().size(), 2u);
    TrafficWaypoint* second = ts->Running()[1]->GetComponent<ProbeCar>()->Next();
    EXPECT_TRUE(second == road.lane[7] || second == road.back[7]) << second->sceneObject().name;
}

TEST_F(TrafficTest, APhysicsCarWithoutGroundBelowStaysInThePool) {
    // The road floats 5 units up: no ground within 2 units of its points.
    Road road = MakeRoad("w", 12, Vector3(0, 4.5f, 0), {0, 0, 10});
    MakeTruck(road.lane[0]->transform().position(), road.lane[0]);
    SceneObject* physics = MakeCar("physics");
    ProbeTraffic* ts = MakeSystem({physics}, [](ProbeTraffic& t) { t.VehicleLimit = 2; });
    ts->SpawnTick();
    EXPECT_TRUE(ts->Running().empty());
    // A car picked for a placement that then fails must end up inactive and available again, or
    // the pool would lose it.
    EXPECT_FALSE(physics->activeSelf());
    EXPECT_GE(ts->Stats().groundMisses, 1);
    ExpectPoolInvariants(*ts);

    // A simple car needs no ground test.
    Engine::Reset();
    SetUp();
    // Road, truck and system are all built again after the reset; the variables are reassigned so
    // that nothing below uses an object from the first half.
    road = MakeRoad("w", 12, Vector3(0, 4.5f, 0), {0, 0, 10});
    MakeTruck(road.lane[0]->transform().position(), road.lane[0]);
    SceneObject* simple = MakeCar<ProbeSimple>("simple");
    ts = MakeSystem({simple});
    ts->SpawnTick();
    ASSERT_EQ(ts->Running().size(), 1u);
    EXPECT_TRUE(simple->activeSelf());
    // The road's origin at 4.5 plus the waypoints' own height of 0.5 gives 5: a simple car is set
    // at the height of the waypoint and not lowered to the ground.
    EXPECT_NEAR(simple->transform().position().y, 5.0f, 1e-4f);
    EXPECT_EQ(simple->GetComponent<ProbeSimple>()->Next(), nullptr) << "a simple car finds its own first waypoint";
}

TEST_F(TrafficTest, AFullRoadIsNotSearched) {
    Road road = MakeRoad("w", 12, Vector3::zero, {0, 0, 10});
    MakeTruck(road.lane[0]->transform().position(), road.lane[0]);
    std::vector<SceneObject*> cars;
    // Six cars for five places leave one available, so it is the limit that stops the tick and not
    // an empty pool.
    for (int i = 0; i < 6; ++i) cars.push_back(MakeCar("car" + std::to_string(i)));
    ProbeTraffic* ts = MakeSystem(cars);  // VehicleLimit 5
    for (int i = 0; i < 5; ++i) {
        cars[static_cast<std::size_t>(i)]->transform().SetPosition({-20, 0, 20.0f * static_cast<float>(i)});
        ts->Activate(cars[static_cast<std::size_t>(i)]);
    }
    ts->SpawnTick();
    // The counter shows that the limit is tested before the search, not merely that the search
    // found nothing.
    EXPECT_EQ(ts->Stats().searches, 0);
    EXPECT_TRUE(ts->Spawns().empty());
    EXPECT_EQ(ts->Running().size(), 5u);
    ExpectPoolInvariants(*ts);
}

TEST_F(TrafficTest, BodyPaintGoesIntoItsSlotAndASlotBeyondTheMaterialsIsIgnored) {
    auto paint = Material::Create("BodyRed");
    // The body has two materials, so 1 and 0 are valid slots, 2 is one past the end and -1 lies
    // below the start.
    for (int slot : {1, 0, 2, -1}) {
        SCOPED_TRACE(slot);
        Engine::Reset();
        SetUp();
        SceneObject* car = MakeCar("car");
        car->GetComponent<ProbeCar>()->BodyColorSlot = slot;
        // A single colour leaves no choice, so the expected material is known.
        ProbeTraffic* ts = MakeSystem({car}, [&](ProbeTraffic& t) { t.BodyColors = {paint}; });
        Renderer* body = car->GetComponent<ProbeCar>()->Body.get();
        // Copied before activation, since activation is what changes the materials. The copy lets
        // the test show that the other slot, or both for a bad index, keep what they had.
        const auto before = body->sharedMaterials();
        LogCapture log;
        ts->Activate(car);
        const auto after = body->sharedMaterials();
        ASSERT_EQ(after.size(), 2u);
        if (slot == 0 || slot == 1) {
            EXPECT_EQ(after[static_cast<std::size_t>(slot)], paint);
            // 1 - slot is the other of the two indices: 0 for slot 1 and 1 for slot 0.
            EXPECT_EQ(after[static_cast<std::size_t>(1 - slot)], before[static_cast<std::size_t>(1 - slot)]);
            EXPECT_FALSE(log.Contains("TrafficSystem"));
        } else {
            EXPECT_EQ(after, before);
            EXPECT_TRUE(log.Contains("TrafficSystem: car paints slot " + std::to_string(slot)));
        }
        EXPECT_TRUE(car->activeSelf()) << "the car runs unpainted";
    }
}

// --- The tick's timing ---------------------------------------------------------------------------

TEST_F(TrafficTest, TheFirstTickComesTwoSecondsAfterTheFirstFrameWhateverTheInterval) {
    const float dt = 0.01f;
    for (float interval : {0.5f, 2.0f, 5.0f}) {
        SCOPED_TRACE(interval);
        Engine::Reset();
        SetUp();
        ProbeTraffic* ts = MakeSystem({}, [&](ProbeTraffic& t) {
            t.AutoStart = true;
            t.TickInterval = interval;
        });
        Engine::Frame(dt);
        // The two seconds count from the time of the first frame, so that time is read only after
        // the frame has run.
        const float first = Time::time;
        std::vector<float> ticks;
        // Ticks fall at 2, 2 + interval and 2 + 2 * interval, and the extra half second makes sure
        // the third is seen. At an interval of 0.5 a further tick may fit in before 3.5, hence at
        // least three and not exactly three.
        while (Time::time < first + 2 + 2 * interval + 0.5f) {
            const int before = ts->Stats().ticks;
            Engine::Frame(dt);
            if (ts->Stats().ticks != before) ticks.push_back(Time::time - first);
        }
        ASSERT_GE(ticks.size(), 3u);
        // A tick can only happen on a frame, so it may come up to a frame late; one and a half
        // frames allow for that and for rounding.
        EXPECT_NEAR(ticks[0], 2.0f, 1.5f * dt);
        EXPECT_NEAR(ticks[1] - ticks[0], interval, 1.5f * dt);
        EXPECT_NEAR(ticks[2] - ticks[1], interval, 1.5f * dt);
        EXPECT_TRUE(ts->TickPending());
    }
}

TEST_F(TrafficTest, AResumeBeforeTheFirstFrameLeavesOneChainOfTicks) {
    ProbeTraffic* ts = MakeSystem({}, [](ProbeTraffic& t) {
        t.AutoStart = true;
        t.TickInterval = 1;
    });
    ts->Resume();  // the scene's controller resumes as soon as the scene has loaded
    Engine::Frame(0.01f);
    const float first = Time::time;
    RunUntil(first + 2 + 4.5f);
    // Up to 6.5 s the ticks fall at 2, 3, 4, 5 and 6. If both AutoStart and the early Resume
    // started a chain, the count would come out higher.
    EXPECT_EQ(ts->Stats().ticks, 5) << "at 2 s, then every second";
}

TEST_F(TrafficTest, WithoutAutoStartNothingHappensUntilResume) {
    Road road = MakeRoad("w", 12, Vector3::zero, {0, 0, 10});
    MakeTruck(road.lane[0]->transform().position(), road.lane[0]);
    ProbeTraffic* ts = MakeSystem({MakeCar("car")});
    Frames(600);
    EXPECT_EQ(ts->Stats().ticks, 0);
    EXPECT_TRUE(ts->Running().empty());
    EXPECT_FALSE(ts->TickPending());

    // Twice in a row: still one tick chain.
    ts->Resume();
    ts->Resume();
    const float start = Time::time;
    RunUntil(start + 10.5f);
    // At an interval of 2 s the ticks fall at 2, 4, 6, 8 and 10, all before 10.5. A second chain
    // from the second Resume would add to them.
    EXPECT_EQ(ts->Stats().ticks, 5);
    EXPECT_EQ(ts->Running().size(), 1u);
}

TEST_F(TrafficTest, SuspendStopsTheTicksAndPausesTheCars) {
    Road road = MakeRoad("w", 12, Vector3::zero, {0, 0, 10});
    MakeTruck(road.lane[0]->transform().position(), road.lane[0]);
    SceneObject* physics = MakeCar("physics");
    SceneObject* simple = MakeCar<ProbeSimple>("simple");
    ProbeTraffic* ts = MakeSystem({physics, simple});
    ts->Activate(physics);
    ts->Activate(simple);
    ts->Resume();
    ts->Suspend();
    EXPECT_FALSE(ts->TickPending());
    // Both kinds of car are paused in two ways: the body becomes kinematic, so physics no longer
    // moves it, and its logic component is disabled.
    for (SceneObject* car : {physics, simple}) EXPECT_TRUE(car->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(physics->GetComponent<ProbeCar>()->enabled());
    EXPECT_FALSE(simple->GetComponent<ProbeSimple>()->enabled());
    // The count is taken after Suspend and compared after many frames, so a tick left scheduled
    // from the Resume above would show up.
    const int ticks = ts->Stats().ticks;
    Frames(300);
    EXPECT_EQ(ts->Stats().ticks, ticks);

    ts->Resume();
    EXPECT_TRUE(ts->TickPending());
    // Resume has to undo both halves of the pause as well as schedule the next tick; a body left
    // kinematic would keep its car standing.
    for (SceneObject* car : {physics, simple}) EXPECT_FALSE(car->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(physics->GetComponent<ProbeCar>()->enabled());
    EXPECT_TRUE(simple->GetComponent<ProbeSimple>()->enabled());
}

// --- Every physics step ----------------------------------------------------------------------------

TEST_F(TrafficTest, CastsRunNearTheTrackerOrAnotherCar) {
    // The rows are laid out so that one reason applies at a time. The first car is 29 units from
    // the truck, the pairs are 20 apart but about 100 from the truck, and the lone car has no
    // other within 100. The last pair shows that a simple car counts as a neighbour too.
    MakeTruck(Vector3::zero, nullptr);
    struct Row {
        const char* name;
        Vector3 at;
        bool simple;
        bool casts;
    };
    const std::vector<Row> rows = {
        {"near the tracker", {0, 0, 29}, false, true},
        {"alone", {100, 0, 0}, false, false},
        {"pair 1", {-100, 0, 0}, false, true},
        {"pair 2", {-100, 0, 20}, false, true},
        {"beside a simple car", {0, 0, -100}, false, true},
        {"the simple car", {0, 0, -80}, true, true},
    };
    std::vector<SceneObject*> cars;
    for (const Row& r : rows) cars.push_back(r.simple ? MakeCar<ProbeSimple>(r.name) : MakeCar(r.name));
    // The limit is raised to leave room for all six cars at once.
    ProbeTraffic* ts = MakeSystem(cars, [](ProbeTraffic& t) { t.VehicleLimit = 10; });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        cars[i]->transform().SetPosition(rows[i].at);
        ts->Activate(cars[i]);
        if (auto* logic = cars[i]->GetComponent<ProbeCar>()) logic->SetDoRaycast(!rows[i].casts);
    }
    Engine::Frame(0.02f);  // the system starts
    // The flag is set to the opposite of the expected value again, because the frame that started
    // the system may already have written it. Only a write made by the next frame can then satisfy
    // the check.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (auto* logic = cars[i]->GetComponent<ProbeCar>()) logic->SetDoRaycast(!rows[i].casts);
    Engine::Frame(0.02f);  // one physics step
    // Simple cars have no ProbeCar and are skipped, so the casts value in their row is not tested;
    // they are there as neighbours.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (auto* logic = cars[i]->GetComponent<ProbeCar>()) {
            EXPECT_EQ(logic->DoRaycast(), rows[i].casts) << rows[i].name;
        }
    EXPECT_EQ(ts->Running().size(), rows.size()) << "none of them is far enough to go";
}

// Two rules remove a car: a distance beyond 140 in whatever direction, or d.f far enough below
// zero, where f is the car's heading. A car at z = 100 has d = (0, 0, -100): heading forward gives
// -100 and it goes, while heading back gives +100 and it stays. Behind the truck on the same
// heading d.f is positive, so only the distance counts.
TEST_F(TrafficTest, RemovalByDistanceAndHeading) {
    struct Row {
        const char* name;
        Vector3 at;
        Vector3 facing;
        bool removed;
    };
    // The truck at the origin; d = truck - car.
    const std::vector<Row> rows = {
        {"141 units to the side", {141, 0, 0}, Vector3::forward, true},
        {"139 units to the side", {139, 0, 0}, Vector3::forward, false},
        {"100 ahead on the same heading: d.f = -100", {0, 0, 100}, Vector3::forward, true},
        {"89 ahead on the same heading: d.f = -89", {0, 0, 89}, Vector3::forward, false},
        {"100 behind the truck", {0, 0, -100}, Vector3::forward, false},
        {"100 ahead, coming towards the truck", {0, 0, 100}, Vector3::back, false},
        {"139 behind the truck", {0, 0, -139}, Vector3::forward, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Engine::Reset();
        SetUp();
        MakeTruck(Vector3::zero, nullptr);
        SceneObject* car = MakeCar("car");
        ProbeTraffic* ts = MakeSystem({car});
        car->transform().SetPositionAndRotation(row.at, Quaternion::LookRotation(row.facing));
        ts->Activate(car);
        // A few frames give the system time to start and make its first check with the car already
        // running.
        Frames(3);
        EXPECT_EQ(ts->Running().empty(), row.removed);
        EXPECT_EQ(car->activeSelf(), !row.removed);
        ExpectPoolInvariants(*ts);
    }
}

TEST_F(TrafficTest, OneCarIsRemovedPerCheckEveryHalfSecond) {
    MakeTruck(Vector3::zero, nullptr);
    SceneObject* a = MakeCar("a");
    SceneObject* b = MakeCar("b");
    SceneObject* near = MakeCar("near");
    ProbeTraffic* ts = MakeSystem({a, b, near});
    a->transform().SetPosition({-150, 0, 0});
    b->transform().SetPosition({150, 0, 0});
    near->transform().SetPosition({20, 0, 0});
    Frames(1);  // the first check finds nothing: it is made before the cars run
    // The order b, a differs from the order in the pool, so the test can tell which of the two
    // decides who is removed first.
    for (SceneObject* c : {b, a, near}) ts->Activate(c);
    std::vector<std::pair<std::string, float>> gone;
    const float start = Time::time;
    while (Time::time < start + 2) {
        // A copy of the list before the frame; comparing it with the list afterwards gives the
        // name and time of a car that went during that frame.
        const auto before = ts->Running();
        Engine::Frame(0.02f);
        for (const auto& r : before)
            if (!Holds(ts->Running(), r.get())) gone.emplace_back(r->name, Time::time);
    }
    ASSERT_EQ(gone.size(), 2u);
    EXPECT_EQ(gone[0].first, "b") << "in the order they were placed";
    EXPECT_EQ(gone[1].first, "a");
    // Both a and b are beyond the limit from the start, so the gap comes from the check's interval
    // alone. The tolerance is one frame of 0.02 plus rounding.
    EXPECT_NEAR(gone[1].second - gone[0].second, 0.5f, 0.021f);
    EXPECT_TRUE(near->activeSelf());
    EXPECT_EQ(ts->Stats().removed, 2);
}

// --- Returning cars ------------------------------------------------------------------------------

TEST_F(TrafficTest, ClearEmptiesTheRoadAndTheWaypointLists) {
    Road road = MakeRoad("w", 12, Vector3::zero, {0, 0, 10});
    SceneObject* truck = MakeTruck(road.lane[0]->transform().position(), road.lane[0]);
    std::vector<SceneObject*> cars{MakeCar("p0"), MakeCar("p1"), MakeCar<ProbeSimple>("s0")};
    ProbeTraffic* ts = MakeSystem(cars);
    for (int i = 0; i < 3; ++i) {
        SceneObject* c = cars[static_cast<std::size_t>(i)];
        // The cars take separate pairs of waypoints: 3 and 4, 5 and 6, 7 and 8. Take registers a
        // car at the first of its pair, in the priority list for a physics car and the simple list
        // for a simple one.
        TrafficWaypoint* next = road.lane[static_cast<std::size_t>(3 + 2 * i)];
        TrafficWaypoint* fwd = road.lane[static_cast<std::size_t>(4 + 2 * i)];
        c->transform().SetPosition(next->transform().position() - Vector3(0, 0, 5));
        ts->Activate(c);
        if (auto* p = c->GetComponent<ProbeCar>()) p->Take(next, fwd);
        if (auto* s = c->GetComponent<ProbeSimple>()) s->Take(next, fwd);
    }
    EXPECT_EQ(road.lane[3]->GetPriorityVehicleCount(), 1);
    EXPECT_EQ(road.lane[7]->GetSimpleVehicleCount(), 1);

    ts->Clear();
    // With a waypoint still set, the tick could place a car again and the checks for an empty road
    // would fail.
    gm->waypoint = nullptr;  // the tick that follows finds nowhere to put a car
    truck->transform().SetPosition(truck->transform().position());
    ts->SpawnTick();
    ExpectPoolInvariants(*ts);
    EXPECT_TRUE(ts->Running().empty());
    for (SceneObject* c : cars) {
        EXPECT_FALSE(c->activeSelf());
        EXPECT_TRUE(Holds(ts->Available(), c));
        if (auto* p = c->GetComponent<ProbeCar>()) {
            // Both sides of the link must go: the car forgets its waypoint here, and the waypoint
            // lists are checked for leftovers below.
            EXPECT_EQ(p->Next(), nullptr);
        }
        if (auto* s = c->GetComponent<ProbeSimple>()) {
            EXPECT_EQ(s->Next(), nullptr);
        }
    }
    for (const Road* r : {&road})
        for (TrafficWaypoint* w : r->lane) {
            EXPECT_EQ(w->GetPriorityVehicleCount(), 0) << w->sceneObject().name;
            EXPECT_EQ(w->GetSimpleVehicleCount(), 0) << w->sceneObject().name;
        }
    EXPECT_EQ(ts->Stats().removed, 3);
}

TEST_F(TrafficTest, ReleaseCellTakesTheCarsHeadingIntoIt) {
    SceneObject* cellA = SceneObject::Create("CellA");
    SceneObject* cellB = SceneObject::Create("CellB");
    cellB->transform().SetPosition({0, 0, 108});
    // The lanes hang one level below the cell, so the release has to recognise waypoints deeper in
    // the cell's hierarchy and not just its direct children.
    Transform* lanesB = &SceneObject::Create("Lanes", &cellB->transform())->transform();
    TrafficWaypoint* a1 = Waypoint("a1", {0, kHeight, 40}, Vector3::forward, &cellA->transform());
    TrafficWaypoint* a2 = Waypoint("a2", {0, kHeight, 50}, Vector3::forward, &cellA->transform());
    TrafficWaypoint* b1 = Waypoint("b1", {0, kHeight, 60}, Vector3::forward, lanesB);
    TrafficWaypoint* b2 = Waypoint("b2", {0, kHeight, 70}, Vector3::forward, lanesB);
    MakeTruck(Vector3::zero, nullptr);
    // Both in cell A: one heads for a waypoint of B, one will follow into B, one stays in A.
    SceneObject* next = MakeCar("next in B");
    SceneObject* fwd = MakeCar<ProbeSimple>("forward in B");
    SceneObject* stays = MakeCar("stays in A");
    ProbeTraffic* ts = MakeSystem({next, fwd, stays});
    for (SceneObject* c : {next, fwd, stays}) {
        // All three stand at the same spot in cell A, so the difference in outcome can only come
        // from the waypoints they hold.
        c->transform().SetPosition({0, 0, 30});
        ts->Activate(c);
    }
    next->GetComponent<ProbeCar>()->Take(b1, b2);
    fwd->GetComponent<ProbeSimple>()->Take(a2, b1);
    stays->GetComponent<ProbeCar>()->Take(a1, a2);

    ts->ReleaseCell(&cellB->transform());
    ExpectPoolInvariants(*ts);
    ASSERT_EQ(ts->Running().size(), 1u);
    EXPECT_EQ(ts->Running()[0].get(), stays);
    EXPECT_EQ(b1->GetPriorityVehicleCount(), 0);
    // The simple car was registered at a2, in the cell that stays. Releasing it must clean up
    // there too, not only at waypoints of the released cell.
    EXPECT_EQ(a2->GetSimpleVehicleCount(), 0);
    EXPECT_EQ(a1->GetPriorityVehicleCount(), 1);
}

TEST_F(TrafficTest, TheWorldManagerReleasesACellsTrafficWithTheCell) {
    const Template road = MakeTestCell("Road", 1, {1, 1, 0, 0});
    VXManager* m = MakeManager({&road});
    MakeTruck(Vector3::zero, nullptr);
    SceneObject* car = MakeCar("car");
    SceneObject* other = MakeCar("other");
    ProbeTraffic* ts = MakeSystem({car, other});
    VXCell* cell = m->GetCell(0, 0, 0, 1, VXSouth, nullptr);
    VXCell* beside = m->GetCell(0, 1, 0, 1, VXSouth, nullptr);
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(beside, nullptr);
    ts->Activate(car);
    ts->Activate(other);
    // A car with no forward waypoint must be handled as well; its next waypoint alone ties it to
    // the cell.
    car->GetComponent<ProbeCar>()->Take(cell->TrafficNorthExits()[0].get(), nullptr);
    other->GetComponent<ProbeCar>()->Take(beside->TrafficSouthExits()[0].get(), nullptr);

    m->ReleaseCell(cell);
    EXPECT_FALSE(car->activeSelf());
    EXPECT_TRUE(Holds(ts->Available(), car));
    EXPECT_EQ(cell->TrafficNorthExits()[0]->GetPriorityVehicleCount(), 0);
    EXPECT_TRUE(other->activeSelf()) << "traffic of the other cell stays";

    // Without a traffic system the release goes on as before.
    SceneObject::DestroyImmediate(&ts->sceneObject());
    EXPECT_EQ(TrafficSystem::Instance(), nullptr);
    m->ReleaseCell(beside);
    EXPECT_FALSE(m->IsCellVisible("0_1"));
}

TEST_F(TrafficTest, TheClearRoadTestReachesEveryPhysicsCarOfThePool) {
    SceneObject* a = MakeCar("a");
    SceneObject* b = MakeCar("b");
    SceneObject* s = MakeCar<ProbeSimple>("s");
    ProbeTraffic* ts = MakeSystem({a, b, s});
    // One physics car runs and the other stays in the pool, so the callback must reach inactive
    // cars too and not just those on the road.
    ts->Activate(a);
    int calls = 0;
    ts->SetClearRoadCallback([&calls](const QVObject&) {
        ++calls;
        return true;
    });
    for (SceneObject* c : {a, b}) {
        const auto& cb = c->GetComponent<ProbeCar>()->ClearRoadCallback();
        ASSERT_FALSE(cb.IsNone()) << c->name;
        EXPECT_TRUE(cb(QVObject(Vector3::zero)));
    }
    // One call through each physics car shows that both hold the function given to the system.
    EXPECT_EQ(calls, 2);
}

TEST_F(TrafficTest, ThePoolKeepsItsInvariantsOverAStretchOfDriving) {
    // A long road; the truck moves along it a waypoint at a time while the ticks and removals run.
    Road road = MakeRoad("w", 80, Vector3::zero, {0, 0, 10});
    SceneObject* truck = MakeTruck(road.lane[0]->transform().position(), road.lane[0]);
    std::vector<SceneObject*> cars;
    // Indices 2 and 5 become simple cars and the other four physics cars, so both kinds share the
    // pool and its limit.
    for (int i = 0; i < 6; ++i)
        cars.push_back(i % 3 == 2 ? MakeCar<ProbeSimple>("s" + std::to_string(i)) : MakeCar("p" + std::to_string(i)));
    ProbeTraffic* ts = MakeSystem(cars, [](ProbeTraffic& t) {
        t.VehicleLimit = 4;
        t.TickInterval = 0.5f;
    });
    ts->Resume();
    int lastTicks = 0;
    int maxRunning = 0;
    // 60 * 40 frames of 1/60 s make 40 seconds. The truck moves on a waypoint every 40 frames and
    // ends at index 59, z = 590, so the 80 waypoints still leave room ahead for spawn points.
    for (int frame = 0; frame < 60 * 40; ++frame) {
        const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(frame / 40), road.lane.size() - 1);
        truck->transform().SetPosition(road.lane[at]->transform().position());
        gm->waypoint = road.lane[at];
        Engine::Frame(1.0f / 60.0f);
        // The pool is checked only on frames in which a tick ran, since that is when cars are
        // placed.
        if (ts->Stats().ticks != lastTicks) {
            lastTicks = ts->Stats().ticks;
            ExpectPoolInvariants(*ts);
            maxRunning = std::max(maxRunning, static_cast<int>(ts->Running().size()));
            // A broken invariant would most likely be reported again on every later tick, so the
            // run ends at the first failure.
            if (HasFailure()) return;
        }
    }
    // Two ticks a second for 40 seconds would make 80; the wait before the first one takes a few
    // off, and 70 leaves some slack.
    EXPECT_GE(lastTicks, 70);
    // The limit must be reached as well as respected: a lower maximum would mean the road never
    // filled.
    EXPECT_EQ(maxRunning, 4);
    EXPECT_GT(ts->Stats().removed, 0) << "cars left behind went back to the pool";
    // Cars enter the road here only through ticks, so those placed less those removed must equal
    // those still running. A car lost or counted twice would upset the sum.
    EXPECT_EQ(ts->Stats().placed - ts->Stats().removed, static_cast<int>(ts->Running().size()));
}
