/*
 * Drives traffic cars over small hand-built road graphs and checks their speed rules, steering,
 * waypoint registration and lamps. Lane links waypoints into a road, Car puts a car on it, and the
 * engine then runs frames in which the car takes one waypoint after another. Where a situation is
 * hard to bring about by driving, the Driver subclass writes the inner state directly, for example
 * a faked hit of the cast ahead. Waypoints and the random stream are shared by the cars, so tests
 * that repeat a run reset the engine, set the fixture up again and seed the stream first.
 */
#include <cmath>
#include <string>
#include <vector>

#include "TrafficTestSupport.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "world/NPCAgent.h"
#include "world/TrafficDriving.h"

namespace {

// The driver with its inner state in reach of the tests.
class Driver : public TrafficLogic {
public:
    using TrafficLogic::SpeedWithObstacle;
    using TrafficLogic::UpdateTrafficObstacles;
    // Sets the speed the driver aims for, not the speed of the body, so the two can differ until
    // the car has physically followed.
    void SetDesiredSpeed(float v) { _desiredSpeed = v; }
    void SetSpeedLimit(float kmh) { _speedLimit = kmh; }
    // Puts a faked cast result in place: the hit flag, a fresh hit with the given distance, and
    // the next cast moved 1000 s away so that the faked one lasts.
    void InjectHit(float distance) {
        _hit = true;
        _lastHit = RaycastHit{};
        _lastHit.distance = distance;
        _nextRay = Time::time + 1000;  // no cast overwrites it
    }
    void SetSteer(float s) { _control.steerInput = s; }
    void SetForward(TrafficWaypoint* w) { _forward = w; }
    // The collider has to be set after InjectHit, which replaces the whole hit record and would
    // wipe it.
    void InjectHitOn(Collider* collider, float distance) {
        InjectHit(distance);
        _lastHit.collider = collider;
    }
    // Returns -1 for a car without that lamp, so a check for 0, meaning dark, cannot pass just
    // because the lamp is missing.
    float LeftLamp() const { return _lamps.left ? _lamps.left->GetFloat("_Intensity") : -1; }
    float RightLamp() const { return _lamps.right ? _lamps.right->GetFloat("_Intensity") : -1; }
    float BrakeLamp() const { return _lamps.brake ? _lamps.brake->GetFloat("_Intensity") : -1; }
};

}  // namespace

class TrafficDriverTest : public TrafficTest {
protected:
    static constexpr float kWheelRadius = 0.33f;

    // A waypoint with the trigger volume vehicles take it by.
    TrafficWaypoint* Point(const std::string& name, Vector3 at, Vector3 dir, float limit = 50) {
        // Callers give positions at ground level; the waypoint itself sits kHeight above.
        TrafficWaypoint* w = Waypoint(name, at + Vector3(0, kHeight, 0), dir);
        SceneObject& o = w->sceneObject();
        o.layer = VXLayers::Waypoint;
        auto* trigger = o.AddComponent<BoxCollider>();
        // As a trigger the volume reports cars without blocking them. It is 3.5 wide, so a car
        // somewhat off the middle of the lane still touches it.
        trigger->SetTrigger(true);
        trigger->SetSize({3.5f, 3.0f, 1.5f});
        trigger->SetCenter({0, 1.0f, 0});
        w->SpeedLimit = limit;
        return w;
    }
    // A lane of waypoints from `from` in `n` steps of `step`, each linked to the next.
    std::vector<TrafficWaypoint*> Lane(const std::string& name, Vector3 from, Vector3 step, int n,
                                       float limit = 50) {
        std::vector<TrafficWaypoint*> lane;
        for (int i = 0; i < n; ++i) {
            // The step is also the direction the waypoint faces, so the lane's waypoints look
            // along the road.
            lane.push_back(Point(name + std::to_string(i), from + step * static_cast<float>(i), step, limit));
            // Links run forward only, and the last waypoint has none: the road ends there unless
            // the test links it on.
            if (i > 0) Link(lane[static_cast<std::size_t>(i - 1)], lane.back());
        }
        return lane;
    }

    // A traffic car on four ray-cast wheels standing at `at` facing `dir`, heading for next.
    Driver* Car(const std::string& name, Vector3 at, Vector3 dir, TrafficWaypoint* next) {
        SceneObject* car = SceneObject::Create(name);
        // The car is assembled while inactive, so its components wake with the wheels, masks and
        // cast origin already in place.
        car->SetActive(false);
        car->layer = VXLayers::Traffic;
        car->transform().SetPositionAndRotation(at + Vector3(0, 0.1f, 0), Quaternion::LookRotation(dir));
        auto* box = car->AddComponent<BoxCollider>();
        // The box spans heights 0.3 to 1.45 and reaches 2.2 ahead of the centre. The clearance
        // below leaves room for the wheels' suspension.
        box->SetSize({1.8f, 1.15f, 4.4f});
        box->SetCenter({0, 0.875f, 0});
        auto* body = car->AddComponent<Rigidbody>();
        body->SetMass(1200);
        body->SetCenterOfMass({0, 0.5f, 0});
        auto* d = car->AddComponent<Driver>();
        d->Traffic = VXLayers::RoadSurfaceMask | VXLayers::VehicleMask;
        d->wheelLayers = VXLayers::RoadSurfaceMask;
        d->motorTorque = 1200 * 1.3f;
        d->brakeTorque = 1200 * 2.0f;
        for (float side : {-1.0f, 1.0f}) {
            d->AddWheel({side * 0.7f, 0.55f, 1.35f}, kWheelRadius, true, true);
            d->AddWheel({side * 0.7f, 0.55f, -1.35f}, kWheelRadius, false, false);
        }
        for (RayWheel& w : d->wheels) {
            w.suspensionRestLength = 0.3f;
            // A wheel carries a quarter of the weight, 1200 x 9.81 / 4 = 2943 N, and the spring
            // gives that force at 0.1 of compression. The car thus rests well within the 0.3 of
            // suspension travel.
            w.spring = 1200 * 9.81f / 4 / 0.1f;
            w.damper = 1200 * 3.3f;
        }
        SceneObject* origin = SceneObject::Create("RaycastOrigin", &car->transform());
        // The cast starts at 2.4, which is 0.2 in front of the car's own box, so it does not begin
        // inside it.
        origin->transform().SetLocalPosition({0, 0.7f, 2.4f});
        d->RaycastOrigin = &origin->transform();
        car->SetActive(true);
        d->SetNext(next);
        return d;
    }

    // Takes the points by value, so levelling their heights leaves the caller's vectors alone.
    static float Flat(Vector3 a, Vector3 b) {
        a.y = b.y = 0;
        return Vector3::Distance(a, b);
    }
    static Vector3 Pos(const TrafficLogic* car) { return car->transform().position(); }
    // The measured speed of the body, vertical motion included, as opposed to DesiredSpeed, which
    // the driver aims for.
    static float Speed(TrafficLogic* car) { return car->body()->velocity().magnitude(); }
};

// --- Shared arithmetic -------------------------------------------------------------------------

TEST(TrafficDrivingTest, TimeToImpactAndBrakingCurves) {
    // A car that stands or rolls backwards never arrives, which is reported as 10000 s instead of
    // a division by zero or a negative time.
    EXPECT_EQ(TrafficDriving::TimeToImpact(0, 10), 10000.0f);
    EXPECT_EQ(TrafficDriving::TimeToImpact(-1, 10), 10000.0f);
    EXPECT_EQ(TrafficDriving::TimeToImpact(5, 0), 0.0f);
    EXPECT_FLOAT_EQ(TrafficDriving::TimeToImpact(4, 10), 2.5f);
    // By time: v moved towards 0 by v / t x dt; by impact: lerp(v, 0, v / t x dt).
    EXPECT_FLOAT_EQ(TrafficDriving::StopByTime(10, 2, 0.02f), 9.9f);
    // The same inputs brake ten times harder here: v / t x dt is 0.1, which StopByTime takes off
    // as 0.1 m/s and StopByImpact as a tenth of the 10 m/s.
    EXPECT_FLOAT_EQ(TrafficDriving::StopByImpact(10, 2, 0.02f), 9.0f);
    // With only 0.01 s left, a step of 0.02 s would take off 20 m/s, twice the speed there is, so
    // the result is held at 0.
    EXPECT_EQ(TrafficDriving::StopByTime(10, 0.01f, 0.02f), 0.0f) << "never below 0";
    EXPECT_EQ(TrafficDriving::StopByImpact(10, 0.01f, 0.02f), 0.0f);
    // A car already at the point (time to impact 0) stops at once, with no division by zero.
    for (float v : {0.0f, 3.0f, 20.0f}) {
        EXPECT_EQ(TrafficDriving::StopByTime(v, TrafficDriving::TimeToImpact(v, 0), 0.02f), 0.0f);
        EXPECT_EQ(TrafficDriving::StopByImpact(v, TrafficDriving::TimeToImpact(v, 0), 0.02f), 0.0f);
        EXPECT_EQ(TrafficDriving::BrakeRate(v, 0), 0.0f);
    }
}

TEST(TrafficDrivingTest, SidedAngleIsPositiveToTheRight) {
    EXPECT_NEAR(TrafficDriving::SidedAngle(Vector3::forward, Vector3::right), 90, 1e-3);
    EXPECT_NEAR(TrafficDriving::SidedAngle(Vector3::forward, Vector3::left), -90, 1e-3);
    // Dropping the height turns (1, 5, 1) into (1, 0, 1), which lies 45 degrees to the right; a
    // slope does not change the steering angle.
    EXPECT_NEAR(TrafficDriving::SidedAngle(Vector3::forward, Vector3(1, 5, 1)), 45, 1e-3) << "heights ignored";
}

TEST_F(TrafficTest, TheWaypointChoiceAvoidsClosedWaypointsAndTheIndicatorFollowsTheTurns) {
    TrafficWaypoint* a = Waypoint("a", {}, Vector3::forward);
    TrafficWaypoint* open = Waypoint("open", {}, Vector3::forward);
    TrafficWaypoint* closed = Waypoint("closed", {}, Vector3::forward);
    // A speed limit of -1 marks the waypoint as closed to the choice.
    closed->SpeedLimit = -1;
    // Two of the three links lead to the closed waypoint, so a plain draw would hit it about two
    // times in three. Fifty rounds show that such draws are repeated.
    Link(a, closed);
    Link(a, open);
    Link(a, closed);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(TrafficDriving::ChooseAfter(a), open);
    TrafficWaypoint* dead = Waypoint("dead", {}, Vector3::forward);
    Link(dead, closed);
    EXPECT_EQ(TrafficDriving::ChooseAfter(dead), closed) << "every draw closed: the last is returned";
    // This waypoint has no links itself, so there is nothing to choose, and the caller gets null.
    EXPECT_EQ(TrafficDriving::ChooseAfter(closed), nullptr);

    open->Turn = TurnDirection::Left;
    using T = TurnDirection;
    // The next waypoint's own turn comes first, then the turn of the one beyond it. If the first
    // or the third waypoint is missing, the indicator keeps its present state, which is why Right
    // is passed in as the value to be kept.
    EXPECT_EQ(TrafficDriving::TurnFor(a, open, nullptr, T::Right), T::Left);
    EXPECT_EQ(TrafficDriving::TurnFor(a, closed, open, T::Right), T::Left);
    EXPECT_EQ(TrafficDriving::TurnFor(a, closed, nullptr, T::Right), T::Right) << "missing forward: kept";
    EXPECT_EQ(TrafficDriving::TurnFor(a, closed, dead, T::Right), T::None);
    EXPECT_EQ(TrafficDriving::TurnFor(nullptr, open, open, T::Right), T::Right);
}

// --- Driving on the road graph -------------------------------------------------------------------

// A lane north into a junction where it forks right (east) and straight on; the car follows a
// branch through the junction, registered only on the waypoint it heads for, and is taken back
// by the traffic system where its road ends.
TEST_F(TrafficDriverTest, FollowsALaneThroughAJunction) {
    int turns = 0, straights = 0;
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Engine::Reset();
        // The reset drops what the fixture had built, so it is set up again before the road is
        // made.
        SetUp();
        Random::InitState(seed);
        std::vector<TrafficWaypoint*> in = Lane("in", {0, 0, 0}, {0, 0, 10}, 5);
        TrafficWaypoint* junction = in.back();
        // The right turn: a quarter circle of radius 12 about (12, 0, 40), then on east.
        std::vector<TrafficWaypoint*> right;
        for (int k = 1; k <= 4; ++k) {
            const float angle = static_cast<float>(k) * 22.5f * Mathf::Deg2Rad;
            // The angle runs from 22.5 to 90 degrees. The last point is (12, 0, 52), facing east,
            // which is in line with the east lane that starts at x = 22 and z = 52.
            const Vector3 at(12 - 12 * std::cos(angle), 0, 40 + 12 * std::sin(angle));
            const Vector3 dir(std::sin(angle), 0, std::cos(angle));
            right.push_back(Point("right" + std::to_string(k), at, dir, 25));
            // The first point of the curve hangs on the junction, later ones on the point before:
            // for k = 2 that is right[0].
            Link(k == 1 ? junction : right[static_cast<std::size_t>(k - 2)], right.back());
        }
        right.back()->Turn = TurnDirection::Right;
        std::vector<TrafficWaypoint*> east = Lane("east", {22, 0, 52}, {10, 0, 0}, 6);
        Link(right.back(), east.front());
        std::vector<TrafficWaypoint*> north = Lane("north", {0, 0, 50}, {0, 0, 10}, 6);
        Link(junction, north.front());

        // The car is made without a waypoint and gets one only after the traffic system knows it,
        // so that the system can take it back at the end of the road.
        Driver* car = Car("Car", {0, 0, -6}, Vector3::forward, nullptr);
        ProbeTraffic* ts = MakeSystem({&car->sceneObject()});
        car->SetNext(in[0]);
        ts->Activate(&car->sceneObject());
        bool turned = false, straight = false, indicated = false;
        float worst = 0;  // farthest from the lane it follows
        // The frame count is only an upper bound; normally the loop ends when the car runs out of
        // road and has no next waypoint.
        for (int frame = 0; frame < 60 * 14 && car->Next(); ++frame) {
            Frames(1);
            const Vector3 p = Pos(car);
            // The limits tell the branches apart: only the turn reaches x = 20, and only the
            // straight road passes z = 60, as the turn levels out at z = 52.
            if (p.x > 20) turned = true;
            if (p.z > 60) straight = true;
            if (car->Turn() == TurnDirection::Right) indicated = true;
            // The distance from the lane is measured on the straight pieces only: against x = 0
            // before the junction and to the north, against z = 52 to the east. The curve itself
            // is left out.
            if (p.z < 38) worst = std::max(worst, std::fabs(p.x));
            if (turned && p.x > 24) worst = std::max(worst, std::fabs(p.z - 52));
            if (straight) worst = std::max(worst, std::fabs(p.x));
            // Registered on its next waypoint and no other.
            int registrations = 0;
            for (auto* list : {&in, &right, &east, &north})
                for (TrafficWaypoint* w : *list) {
                    // A registration left behind on a passed waypoint would make other cars give
                    // way to a car that is long gone.
                    const int n = w->GetPriorityVehicleCount();
                    registrations += n;
                    if (n > 0) {
                        EXPECT_EQ(w, car->Next());
                    }
                }
            ASSERT_LE(registrations, 1);
        }
        EXPECT_TRUE(turned != straight) << "one branch, at " << Pos(car).x << ", " << Pos(car).z;
        EXPECT_EQ(indicated, turned) << "the right indicator on the turn only";
        EXPECT_LT(worst, 1.5f) << "keeps to its lane";
        EXPECT_GT(car->TravelDistance, 60.0f);
        // Where the road ends the car asked to be taken back; no waypoint holds it.
        EXPECT_EQ(car->Next(), nullptr);
        EXPECT_TRUE(Holds(ts->Available(), &car->sceneObject()));
        for (auto* list : {&in, &right, &east, &north})
            for (TrafficWaypoint* w : *list) EXPECT_EQ(w->GetPriorityVehicleCount(), 0) << w->sceneObject().name;
        turns += turned;
        straights += straight;
    }
    // The seeds are fixed, so whether both branches come up among the eight runs does not vary
    // from one test run to the next.
    EXPECT_GT(turns, 0) << "the links are chosen at random";
    EXPECT_GT(straights, 0);
}

TEST_F(TrafficDriverTest, StopsBeforeAClosedStopLineAndGoesWhenItOpens) {
    std::vector<TrafficWaypoint*> lane = Lane("w", {0, 0, 0}, {0, 0, 10}, 12);
    TrafficWaypoint* stopLine = lane[5];
    stopLine->SetStop(true);
    Driver* car = Car("Car", {0, 0, -6}, Vector3::forward, lane[0]);
    RunUntil(12);
    ASSERT_EQ(car->Next(), stopLine);
    const Vector3 line = stopLine->transform().position();
    EXPECT_LT(Speed(car), 0.05f);
    // Measured from the cast origin at the front of the car, not from its centre, so no part of
    // the car may stand over the line.
    EXPECT_LT(car->RaycastOrigin->position().z, line.z) << "before the line";
    EXPECT_LT(Flat(car->RaycastOrigin->position(), line), 2.5f) << "close to it";
    EXPECT_EQ(car->Control().brakeInput, 1.0f);
    stopLine->SetStop(false);
    // Six seconds after the line opens the car must be moving and at least 10 beyond it, so it is
    // not merely creeping.
    RunUntil(18);
    EXPECT_GT(Speed(car), 3.0f);
    EXPECT_GT(Pos(car).z, line.z + 10);
}

TEST_F(TrafficDriverTest, KeepsItsDistanceBehindAStandingCar) {
    std::vector<TrafficWaypoint*> lane = Lane("w", {0, 0, 0}, {0, 0, 10}, 12);
    Driver* front = Car("Front", {0, 0, 60}, Vector3::forward, nullptr);  // no next: stands
    Driver* car = Car("Car", {0, 0, -6}, Vector3::forward, lane[0]);
    // Without the cast the car would not notice the one in front, as neither a closed line nor a
    // registration tells it to stop here.
    car->SetDoRaycast(true);
    RunUntil(15);
    EXPECT_LT(Speed(car), 0.2f);
    // The distance of the centres less half a length of each car leaves the free space between the
    // bumpers.
    const float gap = Pos(front).z - Pos(car).z - 4.4f;
    EXPECT_GT(gap, 0.3f) << "no collision";
    EXPECT_LT(gap, 6.0f) << "closes up";
    EXPECT_TRUE(car->Hit());
}

// The bands of the cast ahead, from a desired speed of 10 m/s with the hit injected (a cast at
// that speed reaches 18 units only) and no waypoint rule acting.
TEST_F(TrafficDriverTest, DistanceBandsSetTheDesiredSpeed) {
    std::vector<TrafficWaypoint*> lane = Lane("w", {0, 0, 200}, {0, 0, 10}, 3);
    struct Row {
        float gap;
        float afterOneStep;  // from 10 m/s in one step of 0.02 s
        float settles;       // with the hit held
    };
    // One step takes off rate x 0.02 s, so 9.8, 9.76, 9.64 and 9.52 mean 10, 12, 18 and 24 m/s². A
    // band includes its lower edge: 25 does not brake yet while 24.9 does, and 15 belongs to the
    // outer band while 14.9 brakes harder. Below 0.5 the speed drops to 0 at once.
    const std::vector<Row> rows = {
        {30, 10, 10},             {25, 10, 10},          {24.9f, 9.8f, 3},    {20, 9.8f, 3},
        {15, 9.8f, 3},            {14.9f, 9.76f, 8.0f / 3}, {5, 9.76f, 8.0f / 3},  {4.9f, 9.64f, 3},    {2, 9.64f, 3},
        {1.9f, 9.52f, 0},         {0.5f, 9.52f, 0},      {0.4f, 0, 0},
    };
    Driver* car = Car("Car", {0, 0, 0}, Vector3::forward, lane[0]);
    car->SetForward(lane[1]);
    Frames(1);
    for (const Row& row : rows) {
        SCOPED_TRACE("gap " + std::to_string(row.gap));
        car->SetDesiredSpeed(10);
        EXPECT_NEAR(car->SpeedWithObstacle(10, row.gap), row.afterOneStep, 1e-4);
        float v = 10;
        // Feeding the result back for 2000 steps, or 40 s, finds where the speed comes to rest.
        // The goal sinks with the speed: it is 5.33 at 10 m/s in the outer band, yet the speed
        // ends at 3.
        for (int i = 0; i < 2000; ++i) v = car->SpeedWithObstacle(v, row.gap);
        EXPECT_NEAR(v, row.settles, 1e-3);
    }
    // The step itself: the injected hit at 20 units takes 10 m/s towards 5.33 at 10 m/s^2.
    car->SetDesiredSpeed(10);
    car->InjectHit(20);
    Frames(3);
    // Three steps of 0.2 m/s bring 10 down to 9.4, the same rate as the direct calls above.
    EXPECT_NEAR(car->DesiredSpeed(), 10 - 0.2f * 3, 0.01f);
}

TEST_F(TrafficDriverTest, RedLightApproachAndStop) {
    TrafficWaypoint* w = Point("w", {0, 0, 0.8f}, Vector3::forward);
    w->SetStop(true);
    struct Row {
        float speed;
        float expected;
    };
    // Close to the line the result does not change smoothly: at 6 m/s the car is still slowed to
    // 2, at 5 m/s it is stopped altogether.
    for (const Row& row : std::vector<Row>{{6, 2}, {5, 0}}) {
        Driver* car = Car("Car", {0, 0, -2.5f}, Vector3::forward, w);  // the cast origin 0.8 behind
        car->body()->SetVelocity(Vector3::forward * row.speed);
        car->RaycastOrigin->SetPosition(w->transform().position() - Vector3(0, 0, 0.8f));
        Frames(1);
        // The frame before this changes the body's velocity, so it is set again right before the
        // step that measures it.
        car->body()->SetVelocity(Vector3::forward * row.speed);
        car->FixedUpdate();  // measures the body's speed at the start
        const float r = car->UpdateTrafficObstacles();
        EXPECT_NEAR(r, row.expected, 1e-3) << row.speed << " m/s";
        // Taken out of the way, or it would occupy the spot where the next row puts its car.
        car->sceneObject().SetActive(false);
    }
}

// --- Faults ----------------------------------------------------------------------------------------

TEST_F(TrafficDriverTest, ACarTakenBackStartsAgainWithNoObstacleLeft) {
    std::vector<TrafficWaypoint*> lane = Lane("w", {0, 0, 0}, {0, 0, 10}, 6);
    Driver* car = Car("Car", {0, 0, -6}, Vector3::forward, lane[0]);
    // A distance of 0.3 lies in the innermost band, where the desired speed becomes 0 at once.
    car->InjectHit(0.3f);  // something right in front
    Frames(10);
    EXPECT_EQ(car->DesiredSpeed(), 0.0f);
    car->Reset();
    EXPECT_FALSE(car->Hit());
    // Placed again with its cast off (nobody near): it drives.
    car->transform().SetPosition({0, 0.1f, -6});
    car->SetNext(lane[0]);
    // With the cast off nothing would ever replace an old hit, so one that survived Reset would
    // hold the car at 0 for good.
    car->SetDoRaycast(false);
    Frames(60);
    EXPECT_GT(car->DesiredSpeed(), 1.0f);
    EXPECT_GT(Speed(car), 0.5f);
}

TEST_F(TrafficDriverTest, AnAimOfZeroLengthKeepsTheLastSteering) {
    TrafficWaypoint* w = Point("w", {0, 0, 0}, Vector3::forward);
    Driver* car = Car("Car", {0, 0, 0}, Vector3::forward, w);
    // Car and waypoint now share one position, which leaves no direction to steer by. The driver
    // must keep the 0.4 set below instead of computing an angle from a zero vector.
    car->transform().SetPosition(w->transform().position());
    car->SetSteer(0.4f);
    // The step is called directly, so no physics runs in between and moves the car off the
    // waypoint.
    car->FixedUpdate();
    EXPECT_FLOAT_EQ(car->Control().steerInput, 0.4f);
    EXPECT_FALSE(std::isnan(car->steer));
}

TEST_F(TrafficDriverTest, ACarWithNoNextWaypointDoesNothing) {
    Driver* car = Car("Car", {0, 0, 0}, Vector3::forward, nullptr);
    // Values that differ from the defaults, so that a step writing the inputs would be noticed.
    car->throttle = 0.7f;
    car->SetDesiredSpeed(5);
    Frames(30);
    EXPECT_EQ(car->throttle, 0.7f) << "inputs untouched";
    EXPECT_EQ(car->Speed(), 0.0f) << "no step ran";
    EXPECT_EQ(car->wheels[0].compression, 0.0f) << "not even the controller's";
}

// --- Determinism -----------------------------------------------------------------------------------

TEST_F(TrafficDriverTest, TheSameRunTwiceGivesTheSamePositions) {
    auto run = [this] {
        Engine::Reset();
        TrafficTest::SetUp();
        // The seed comes after the reset and the setup, so both runs draw from the same point of
        // the stream.
        Random::InitState(7);
        std::vector<TrafficWaypoint*> lane = Lane("w", {0, 0, 0}, {0, 0, 10}, 6);
        std::vector<TrafficWaypoint*> a = Lane("a", {0, 0, 60}, {0, 0, 10}, 4);
        std::vector<TrafficWaypoint*> b = Lane("b", {5, 0, 60}, {0, 0, 10}, 4);
        // The fork brings a random choice into the run, and the stop line at lane[3] a queue with
        // casts, so chance, braking and physics are all part of the comparison.
        Link(lane.back(), a.front());
        Link(lane.back(), b.front());
        lane[3]->SetStop(true);
        std::vector<Driver*> cars = {Car("A", {0, 0, -6}, Vector3::forward, lane[0]),
                                     Car("B", {0, 0, -16}, Vector3::forward, lane[0])};
        for (Driver* c : cars) c->SetDoRaycast(true);
        std::vector<Vector3> trace;
        for (int frame = 0; frame < 600; ++frame) {
            if (frame == 300) lane[3]->SetStop(false);
            Frames(1);
            // Samples come in pairs, one per car, every 20 frames: sample 5 is car B at frame 40.
            // The first one that differs thus tells when the runs parted.
            if (frame % 20 == 0)
                for (Driver* c : cars) trace.push_back(Pos(c));
        }
        return trace;
    };
    const std::vector<Vector3> first = run();
    const std::vector<Vector3> second = run();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "sample " << i;
}

// --- Giving way, deadlocks, pulling over, breakdown, lamps ---------------------------------------

TEST_F(TrafficDriverTest, BrakesForWalkersAndForCarsWithRightOfWay) {
    std::vector<TrafficWaypoint*> lane = Lane("w", {0, 0, 0}, {0, 0, 10}, 8);
    TrafficWaypoint* other = Point("other", {20, 0, 40}, Vector3::left);
    Driver* car = Car("Car", {0, 0, -6}, Vector3::forward, lane[0]);
    RunUntil(4);
    // The checks that follow compare against a moving car, so there is no point in going on if it
    // has not picked up speed.
    ASSERT_GT(car->DesiredSpeed(), 5.0f);
    const float d = car->DesiredSpeed();
    // A walker on the lane at the next waypoint: braking by impact, cause 4.
    auto* walker = SceneObject::Create("Walker")->AddComponent<NPCAgent>();
    car->Next()->AddCharacter(walker);
    Frames(1);
    EXPECT_LT(car->DesiredSpeed(), d);
    EXPECT_EQ(car->BrakeType(), 4);
    car->Next()->RemoveCharacter(walker);
    // One frame in which no rule applies ends the braking, so the same rule can begin afresh the
    // next time.
    Frames(1);
    EXPECT_EQ(car->BrakeType(), 0) << "cleared when no rule acts";
    // A car heading for a waypoint with right of way over the next one: braking by time.
    Driver* priority = Car("Priority", {30, 0, 40}, Vector3::left, nullptr);
    // The registration alone gives the right of way; this car has no next waypoint and does not
    // move.
    other->AddPriorityVehicle(priority);
    car->Next()->AdditionalPriorities.emplace_back(other);
    const float before = car->DesiredSpeed();
    Frames(1);
    EXPECT_LT(car->DesiredSpeed(), before);
    EXPECT_EQ(car->BrakeType(), 2);
    EXPECT_EQ(car->Stats().gaveWay, 1);
    // The dependence goes one way only. If both held, the two cars would wait for each other.
    EXPECT_TRUE(car->Depends(priority));
    EXPECT_FALSE(priority->Depends(car));
    // Depends is worked out from the registrations at the time of the call, so removing this one
    // ends it without a frame.
    other->RemovePriorityVehicle(priority);
    EXPECT_FALSE(car->Depends(priority));
}

// Two stopped cars whose casts hit each other: the deadlock rule lets one creep (or both).
TEST_F(TrafficDriverTest, TheDeadlockRuleLetsStoppedCarsThrough) {
    struct Row {
        const char* name;
        bool facing;         // head on (else one behind the other)
        bool dependsBoth;    // each registered where the other must give way
        int lowerPriority;   // 0: a, 1: b
        bool aCreeps, bCreeps;
    };
    const std::vector<Row> rows = {
        {"head on: the higher priority number creeps", true, false, 1, true, false},
        {"head on, the other way round", true, false, 0, false, true},
        {"each must give way to the other: both creep", false, true, 0, true, true},
        {"one behind the other, no priority: nobody creeps", false, false, 0, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Engine::Reset();
        SetUp();
        TrafficWaypoint* wa = Point("wa", {0, 0, 30}, Vector3::forward);
        // The waypoint of b always lies ahead of b: at -30 when it faces a, at 40 when it drives
        // on in front of it.
        TrafficWaypoint* wb = Point("wb", {0, 0, row.facing ? -30.0f : 40.0f}, row.facing ? Vector3::back : Vector3::forward);
        Driver* a = Car("A", {0, 0, 0}, Vector3::forward, wa);
        Driver* b = Car("B", {0, 0, 8}, row.facing ? Vector3::back : Vector3::forward, wb);
        // The named car gets 10 and the other 20. In the head-on rows it is the car with 20 that
        // creeps.
        a->Priority = row.lowerPriority == 0 ? 10 : 20;
        b->Priority = row.lowerPriority == 0 ? 20 : 10;
        if (row.dependsBoth) {
            TrafficWaypoint* pa = Point("pa", {50, 0, 0}, Vector3::forward);
            TrafficWaypoint* pb = Point("pb", {60, 0, 0}, Vector3::forward);
            wa->AdditionalPriorities.emplace_back(pa);
            wb->AdditionalPriorities.emplace_back(pb);
            // Crosswise on purpose: a heads for wa, which yields to pa, where b is registered, and
            // b in turn yields to a through pb.
            pa->AddPriorityVehicle(b);
            pb->AddPriorityVehicle(a);
        }
        // Each sees the other a unit ahead and stands.
        a->InjectHitOn(b->sceneObject().GetComponent<Collider>(), 1);
        b->InjectHitOn(a->sceneObject().GetComponent<Collider>(), 1);
        Frames(60);
        EXPECT_EQ(a->ForcedDrive(), row.aCreeps);
        EXPECT_EQ(b->ForcedDrive(), row.bCreeps);
        // A creeping car gets some speed back each step, so it rolls on; the other stands.
        const Vector3 pa = Pos(a), pb = Pos(b);
        Frames(60);
        // Movement above 0.01 counts as rolling, which leaves room for the slight settling of a
        // standing car on its springs.
        EXPECT_EQ(Flat(Pos(a), pa) > 0.01f, row.aCreeps) << Flat(Pos(a), pa);
        EXPECT_EQ(Flat(Pos(b), pb) > 0.01f, row.bCreeps) << Flat(Pos(b), pb);
    }
}

TEST_F(TrafficDriverTest, PullsOverWhileTheTruckNeedsAFreeRoadAndReturns) {
    std::vector<TrafficWaypoint*> lane = Lane("w", {0, 0, 0}, {0, 0, 10}, 12);
    Driver* car = Car("Car", {0, 0, -6}, Vector3::forward, lane[0]);
    bool clear = false;
    // The callback holds the local flag by reference, so changing clear alters the answer on the
    // next question. It also insists on being given a position.
    car->SetClearRoadCallback([&clear](const QVObject& p) { return clear && p.Get<Vector3>() != nullptr; });
    RunUntil(4);
    const float speed = car->DesiredSpeed();
    clear = true;
    RunUntil(7);
    EXPECT_EQ(car->Turn(), TurnDirection::Right);
    EXPECT_GT(Pos(car).x, 0.6f) << "towards the right of the lane";
    EXPECT_NEAR(car->DesiredSpeed(), speed, 0.5f) << "the speed is not changed by it";
    // The count rises once for the whole manoeuvre, not once per frame; it is checked again after
    // the return, which must not count either.
    EXPECT_EQ(car->Stats().pulledOver, 1);
    clear = false;
    RunUntil(10);
    EXPECT_LT(std::fabs(Pos(car).x), 0.4f) << "back on the lane";
    EXPECT_EQ(car->Stats().pulledOver, 1);
}

TEST_F(TrafficDriverTest, BreaksDownOnlyAfterBeingTakenBackOnce) {
    std::vector<TrafficWaypoint*> lane = Lane("w", {0, 0, 0}, {0, 0, 10}, 30);
    MakeTruck({0, 0, -40}, lane[0]);  // a player tracker: road checks may run
    Driver* car = Car("Car", {0, 0, -6}, Vector3::forward, lane[0]);
    car->XMalfunc = true;
    car->SetDoRaycast(true);
    RunUntil(15);
    EXPECT_FALSE(car->Malfunction()) << "never taken back: no road check";
    // Still 0 after 15 s of driving with casts on, so the breakdown timer starts only when the car
    // is taken back.
    EXPECT_EQ(car->NextRayCheckTime(), 0.0f);
    // Taken back at T and placed again: the first cast after T + 10 s breaks it down.
    car->Reset();
    const float t = Time::time;
    car->transform().SetPositionAndRotation({0, 0.1f, -6}, Quaternion::identity);
    // Moving the body does not stop it, so its old speed is cleared to start the second drive from
    // rest.
    car->body()->SetVelocity(Vector3::zero);
    car->SetNext(lane[0]);
    // The two moments enclose the 10 s wait from both sides: too early fails here, too late fails
    // at 10.5 s.
    RunUntil(t + 9.5f);
    EXPECT_FALSE(car->Malfunction());
    RunUntil(t + 10.5f);
    ASSERT_TRUE(car->Malfunction());
    EXPECT_EQ(car->Stats().brokeDown, 1);
    EXPECT_EQ(car->Turn(), TurnDirection::Hazards);
    RunUntil(t + 30);
    EXPECT_LT(Speed(car), 0.1f) << "stands at the roadside";
    EXPECT_GT(Pos(car).x, 1.0f) << "to the right of the lane";
    EXPECT_FALSE(car->Hit()) << "no casts in breakdown";
}

TEST_F(TrafficDriverTest, BrakeLampAndIndicatorsFollowTheDriving) {
    std::vector<TrafficWaypoint*> lane = Lane("w", {0, 0, 0}, {0, 0, 10}, 12);
    lane[3]->Turn = TurnDirection::Left;
    lane[5]->SetStop(true);
    Driver* car = Car("Lit", {0, 0, -6}, Vector3::forward, nullptr);
    // Lamps are copied per car when it wakes: give it lamps and wake it again.
    car->sceneObject().SetActive(false);
    for (auto* lamp : {&car->BrakeLight, &car->TurnLeftLight, &car->TurnRightLight}) {
        auto* r = SceneObject::Create("Lamp", &car->transform())->AddComponent<MeshRenderer>();
        // Every lamp gets a material of its own, so lighting one cannot show up on another.
        r->SetSharedMaterials({Material::Create("Lamp")});
        *lamp = r;
    }
    // The car has woken once without lamps, and activating it again does not repeat that, so Awake
    // is called by hand after the lamps are assigned.
    car->Awake();
    car->sceneObject().SetActive(true);
    car->SetNext(lane[0]);
    RunUntil(1);
    EXPECT_EQ(car->BrakeLamp(), 0.0f) << "driving off";
    EXPECT_EQ(car->LeftLamp(), 0.0f);
    // Around the waypoint with Turn Left the left indicator blinks, the right stays dark.
    bool leftLit = false, leftDark = false;
    while (Time::time < 12 && car->Next() != lane[2]) Frames(1);
    // Lit and dark must both be seen within the 90 frames, which tells blinking from an indicator
    // that is simply on. The right lamp is checked in each of these frames.
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        EXPECT_EQ(car->RightLamp(), 0.0f);
        (car->LeftLamp() > 0 ? leftLit : leftDark) = true;
    }
    EXPECT_TRUE(leftLit && leftDark) << "blinks";
    RunUntil(20);
    EXPECT_EQ(car->BrakeLamp(), 1.0f) << "standing at the red light";
    // A long wait at the line counts as one stop, not as one per frame.
    EXPECT_EQ(car->Stats().stoppedAtLights, 1);
}
