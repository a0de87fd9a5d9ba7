/*
 * Drives a WheelVehicle on a flat mesh road and checks its springs, drive, steering, brakes, sleep
 * and contact with triggers. A test writes throttle, brake and steer, lets the physics steps run
 * the vehicle's FixedUpdate, then reads back speed, position and the state of the wheels. Fifty
 * steps make one second, and several tests spend the first second letting the car settle before
 * they give it any input.
 */
#include <cmath>

#include "PhysicsTestSupport.h"

namespace {
// A driver of the kind traffic uses: writes the inputs, then runs the base's step.
class CruiseDriver : public WheelVehicle {
public:
    float targetSpeed = 8.0f;
    int steps = 0;
    void FixedUpdate() override {
        ++steps;
        const float v = speed();
        // Between the target and 1 m/s above it neither pedal is pressed: with a target of 8 the
        // car coasts from 8 to 9. The gap keeps it from switching between throttle and brake on
        // every step. Both inputs must be set before the base call, which uses them in this same
        // step.
        throttle = v < targetSpeed ? 1.0f : 0.0f;
        brake = v > targetSpeed + 1.0f ? 0.5f : 0.0f;
        WheelVehicle::FixedUpdate();
    }
};

// A road-graph waypoint: a vehicle takes it on entering its trigger, and only when the angle
// between the vehicle's forward direction and its own is below 90 degrees.
class Waypoint : public Behaviour {
public:
    int taken = 0;
    void OnTriggerEnter(Collider& other) override {
        Rigidbody* body = other.attachedRigidbody();
        // Colliders without a body, and bodies that are not vehicles, pass without being counted.
        if (!body || !body->GetComponent<WheelVehicle>()) return;
        if (Vector3::Angle(body->transform().forward(), transform().forward()) < 90) ++taken;
    }
};

// Heading in degrees from +z: forward (0, 0, 1) gives 0 and (1, 0, 0) gives 90. The result lies
// between -180 and 180, so a turn beyond half a circle changes sign.
float Yaw(const WheelVehicle& car) {
    const Vector3 f = car.transform().forward();
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;  // positive towards +x, the right
}
}  // namespace

class WheelVehicleTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        MeshRoad("Road", 400, 10);
    }
};

TEST_F(WheelVehicleTest, SettlesOnItsSprings) {
    WheelVehicle* car = Car("Car", Vector3(0, 0.3f, 0));
    Step(100);
    EXPECT_EQ(car->groundedWheelCount(), 4);
    EXPECT_LT(car->body()->velocity().magnitude(), 0.02f);
    // Each spring carries a quarter of the weight.
    const float expected = 1200 * 9.81f / 4 / car->wheels[0].spring;
    for (const RayWheel& w : car->wheels) {
        EXPECT_NEAR(w.compression, expected, 0.01f);
        // 1200 * 9.81 / 4 is 2943 N per wheel, so the margin is about 5 percent.
        EXPECT_NEAR(w.hit.force, 1200 * 9.81f / 4, 150.0f);
        EXPECT_TRUE(Vector3::Equals(w.hit.normal, Vector3::up, 1e-4f));
        EXPECT_EQ(w.hit.collider->name(), "Road");
        EXPECT_NEAR(w.center.y, w.radius, 0.01f);
    }
}

TEST_F(WheelVehicleTest, AcceleratesAlongItsForwardDirection) {
    WheelVehicle* car = Car("Car", Vector3(0, 0.1f, 0));
    Step(50);
    car->throttle = 1;
    float last = car->speed();
    for (int second = 0; second < 3; ++second) {
        Step(50);
        EXPECT_GT(car->speed(), last + 2.0f) << "second " << second;
        last = car->speed();
    }
    // About (1600 N m / 0.35 m) / 1200 kg = 3.8 m/s^2, less rolling resistance.
    EXPECT_NEAR(car->speed(), 3 * 3.65f, 1.0f);
    EXPECT_NEAR(car->transform().position().x, 0.0f, 0.05f);
    EXPECT_GT(car->transform().position().z, 12.0f);
    // The rate of a wheel rolling without slip: at 10.95 m/s, 10.95 / 0.35 is 31.3 rad/s, or about
    // 299 rpm. All wheels must be within 5 percent of it, so none may spin freely or drag.
    const float rolling = car->speed() / 0.35f * 60 / (2 * Mathf::PI);
    for (const RayWheel& w : car->wheels) EXPECT_NEAR(w.rpm, rolling, 0.05f * rolling);
    EXPECT_NEAR(car->wheels[1].rpm, rolling, 0.05f * rolling);
}

TEST_F(WheelVehicleTest, SteersToTheSideItIsTold) {
    for (float steer : {1.0f, -1.0f}) {
        // Gives the second direction a new scene, so that the car of the first run is not in the
        // way.
        SetUp();
        WheelVehicle* car = Car("Car", Vector3(0, 0.1f, 0));
        Step(50);
        car->throttle = 0.5f;
        car->steer = steer;
        Step(150);
        EXPECT_EQ(car->wheels[0].steerAngle, steer * car->maxSteerAngle);
        EXPECT_EQ(car->wheels[1].steerAngle, 0.0f);
        // Multiplying by the steer sign lets one check serve both directions: a left turn of -40
        // degrees times -1 is 40.
        EXPECT_GT(Yaw(*car) * steer, 30.0f) << steer;
        EXPECT_GT(car->transform().position().x * steer, 1.0f) << steer;
        EXPECT_EQ(car->groundedWheelCount(), 4);
        EXPECT_GT(car->transform().up().y, 0.98f);  // no roll-over
    }
}

TEST_F(WheelVehicleTest, BrakesToAStopAndHolds) {
    WheelVehicle* car = Car("Car", Vector3(0, 0.1f, 0));
    Step(50);
    car->throttle = 1;
    Step(150);
    ASSERT_GT(car->speed(), 8.0f);
    car->throttle = 0;
    car->brake = 1;
    Step(150);
    EXPECT_LT(std::fabs(car->speed()), 0.05f);
    const Vector3 stopped = car->transform().position();
    // Two more seconds with the brake held show that the car does not creep after stopping.
    Step(100);
    EXPECT_LT(Vector3::Distance(car->transform().position(), stopped), 0.02f);
    EXPECT_NEAR(Yaw(*car), 0.0f, 1.0f);
}

TEST_F(WheelVehicleTest, CoastsDownWithoutInputs) {
    WheelVehicle* car = Car("Car", Vector3(0, 0.1f, 0));
    Step(50);
    // The speed is set directly, so the loss over the next second comes without throttle or brake.
    car->body()->SetVelocity(Vector3(0, 0, 10));
    Step(50);
    EXPECT_LT(car->speed(), 10.0f);
    EXPECT_GT(car->speed(), 9.0f);  // rolling resistance only
}

TEST_F(WheelVehicleTest, ADerivedDriverReplacesTheStepAndRunsTheBase) {
    auto* car = Car<CruiseDriver>("Car", Vector3(0, 0.1f, 0));
    Step(500);
    EXPECT_GT(car->steps, 490);
    EXPECT_NEAR(car->speed(), car->targetSpeed, 1.0f);
}

TEST_F(WheelVehicleTest, WheelsInTheAirReportNoGround) {
    WheelVehicle* car = Car("Car", Vector3(0, 5, 0));
    // Five steps are 0.1 seconds, a fall of about 5 cm from a height of 5 m, so no wheel can be
    // near the road yet.
    Step(5);
    EXPECT_EQ(car->groundedWheelCount(), 0);
    for (const RayWheel& w : car->wheels) EXPECT_EQ(w.compression, 0.0f);
    Step(100);
    EXPECT_EQ(car->groundedWheelCount(), 4);
}

TEST_F(WheelVehicleTest, TakesWaypointsFacingItsWay) {
    SceneObject* ahead = Trigger("Ahead", Vector3(0, 1, 15), Vector3(6, 2, 1));
    auto* same = ahead->AddComponent<Waypoint>();
    SceneObject* back = Trigger("Oncoming", Vector3(0, 1, 25), Vector3(6, 2, 1));
    // Turned to face -z, this waypoint is at 180 degrees to the car, which drives through it
    // without being counted.
    back->transform().SetRotation(Quaternion::Euler(0, 180, 0));
    auto* opposite = back->AddComponent<Waypoint>();
    WheelVehicle* car = Car("Car", Vector3(0, 0.1f, 0));
    car->throttle = 1;
    Step(250);
    // Both triggers end before z 26, so being past 30 proves that the car went through them and
    // that a zero count means refused, not unreached.
    ASSERT_GT(car->transform().position().z, 30.0f);
    EXPECT_EQ(same->taken, 1);
    EXPECT_EQ(opposite->taken, 0);
}

TEST_F(WheelVehicleTest, AParkedCarFallsAsleepAndWakesWhenDriven) {
    WheelVehicle* car = Car("Car", Vector3(0, 0.1f, 0));
    car->brake = 1;
    Step(300);
    EXPECT_TRUE(car->body()->IsSleeping());
    const Vector3 parked = car->transform().position();
    Step(50);
    // Compared exactly: a sleeping body must not drift at all.
    EXPECT_EQ(car->transform().position(), parked);
    // Only the inputs change here, with no call to WakeUp, so the vehicle has to wake its own
    // body.
    car->brake = 0;
    car->throttle = 1;
    Step(50);
    EXPECT_FALSE(car->body()->IsSleeping());
    EXPECT_GT(car->speed(), 2.0f);
}
