/*
 * Checks how the truck's controller turns pedals and steering into ramped outputs, and the assists
 * built on top: anti-lock, stability control, automatic reverse and the hiss of the brake air.
 * Some tests set the state by hand and call PhysicsStep() directly, so one step can be worked out
 * exactly. Others press the scripted driver's pedals and let the engine run for seconds, so that
 * gearbox, wheels and controller act together. The wheel grip test needs no truck at all.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "TruckTestSupport.h"

namespace {

class CarControllerTest : public TruckTest {};


TEST(WheelGrip, HeavyLoadsGripInProportionUpToTwice) {
    struct Case {
        // The material, slip and speed parts add up and the pressure scales the sum: (0.8 + 0.1 +
        // 0.05) * 0.9 = 0.855. Load beyond 20000 raises the grip in proportion, up to twice, while
        // the load for the tyre curve stays at 20000. So 30000 gives (0.8 + 0.1 + 0.1) * 1.1 * 1.5
        // = 1.65.
        float load, material, slip, velo, pressure;
        float grip, curveLoad;
    };
    for (const Case& c : {Case{10000, 1, 0, 0, 1, 1, 10000}, Case{20000, 1, 0, 0, 1, 1, 20000},
                          Case{30000, 1, 0, 0, 1, 1.5f, 20000}, Case{40000, 1, 0, 0, 1, 2, 20000},
                          Case{60000, 1, 0, 0, 1, 2, 20000}, Case{10000, 0.8f, 0.1f, 0.05f, 0.9f, 0.855f, 10000},
                          Case{30000, 0.8f, 0.1f, 0.1f, 1.1f, 1.65f, 20000}, Case{0, 1, 0, 0, 1, 1, 0}}) {
        Wheel w;
        w.gripMaterial = c.material;
        w.gripSlip = c.slip;
        w.gripVelo = c.velo;
        w.gripPressure = c.pressure;
        w.UpdateGrip(c.load);
        EXPECT_NEAR(w.m_gripMaterial, c.grip, 1e-5f) << c.load;
        EXPECT_EQ(w.tyreLoad, c.curveLoad) << c.load;
    }
}

TEST_F(CarControllerTest, BecomesTheTrucksFirstStageAndTakesItsEngineInertia) {
    Place();
    EXPECT_EQ(truck->controller.get(), driver);
    EXPECT_EQ(truck->soundController.get(), sound);
    EXPECT_EQ(driver->sound.get(), sound);
    EXPECT_EQ(driver->engineInertia(), drive().engineInertia);
    EXPECT_EQ(driver->allWheels()->size(), truck->axles.wheels.size());
}

// One physics step of the controller at a time, on a truck at rest.
TEST_F(CarControllerTest, InputsRampOverPhysicsSteps) {
    // Throttle and steering start at 0 with both inputs at 1; the throttle output never goes
    // below the idle throttle, and the next step ramps on from what was given out.
    struct Case {
        const char* name;
        float dt;
        float speed;  // m/s, for the steering's speed term
        float throttleTime, steerTime;
        // A move is the step divided by the ramp time: 0.02 / 0.1 = 0.2. For steering the time
        // grows with speed, so at 10 m/s it is 0.1 + 0.05 * 10 = 0.6 s. A ramp time of 0 jumps to
        // the target at once, but a step of 0 moves nothing even then.
        float throttleStep, steeringStep;  // expected moves per step
        int steps;
    };
    for (const Case& c : {Case{"FixedStep", 0.02f, 0, 0.1f, 0.1f, 0.2f, 0.2f, 6},
                          Case{"HalfStep", 0.01f, 0, 0.1f, 0.1f, 0.1f, 0.1f, 4},
                          Case{"SteeringSlowsWithSpeed", 0.02f, 10, 0.1f, 0.1f, 0.2f, 0.02f / 0.6f, 4},
                          Case{"ZeroStep", 0.0f, 0, 0.1f, 0.1f, 0, 0, 3},
                          Case{"ZeroTimesJump", 0.02f, 0, 0.0f, 0.0f, 1, 1, 2},
                          Case{"ZeroTimesZeroStep", 0.0f, 0, 0.0f, 0.0f, 0, 0, 2}}) {
        Engine::Reset();
        Place();
        const float idle = drive().idlethrottle;
        driver->throttleTime = c.throttleTime;
        driver->steerTime = c.steerTime;
        // The speed term must be 0 as well, or the steering time would not be 0 in the cases that
        // test it.
        driver->veloSteerTime = c.steerTime == 0.0f ? 0.0f : 0.05f;
        driver->throttleInput = 1.0f;
        driver->steerInput = 1.0f;
        drive().gear = drive().first;
        float throttle = 0.0f, steering = 0.0f;
        for (int i = 0; i < c.steps; ++i) {
            // The expected value is clamped in the same order as the output: the floor at idle
            // applies to each step, and the next step adds to the clamped value.
            throttle = std::clamp(throttle + c.throttleStep, idle, 1.0f);
            steering = std::min(steering + c.steeringStep, 1.0f);
            truck->cardynamics.velo = c.speed;
            driver->PhysicsStep(c.dt);
            EXPECT_NEAR(driver->throttle, throttle, 1e-5f) << c.name << " step " << i;
            EXPECT_NEAR(driver->steering, steering, 1e-5f) << c.name << " step " << i;
            EXPECT_FALSE(std::isnan(driver->brake)) << c.name;
            EXPECT_EQ(drive().throttle, driver->throttle) << c.name;
            for (const Wheel& w : truck->axles.wheels) EXPECT_EQ(w.steering, driver->steering) << c.name;
        }
    }
}

TEST_F(CarControllerTest, ThrottleFallsAndBrakeRampsBothWays) {
    Place();
    drive().gear = drive().first;
    // Starts at full throttle with the pedal released, so the throttle falls while the brake rises
    // in the same step.
    driver->throttle = 1.0f;
    driver->brakeInput = 1.0f;
    driver->PhysicsStep(0.02f);
    EXPECT_NEAR(driver->throttle, 0.8f, 1e-5f);  // released: 0.1 s for the whole fall
    EXPECT_NEAR(driver->brake, 0.2f, 1e-5f);
    driver->brakesReleaseTime = 0.2f;
    driver->brakeInput = 0.0f;
    // Releasing has its own time: 0.02 / 0.2 takes 0.1 off the brake, half of what the step before
    // added.
    driver->PhysicsStep(0.02f);
    EXPECT_NEAR(driver->brake, 0.1f, 1e-5f);
    // An automatic gear change takes the throttle away whatever the pedal.
    driver->throttleInput = 1.0f;
    drive().changingGear = true;
    driver->PhysicsStep(0.02f);
    EXPECT_NEAR(driver->throttle, 0.4f, 1e-5f);  // 0.6 after the last step, falling on
    // Without smoothing the throttle goes straight to its target. That is 0 during the gear
    // change, raised to the idle throttle if that is higher.
    driver->smoothInput = false;
    driver->PhysicsStep(0.02f);
    EXPECT_EQ(driver->throttle, std::max(0.0f, drive().idlethrottle));
}

TEST_F(CarControllerTest, AssistsNeverDivideByNothing) {
    // A truck body without wheels, fast, moving straight up: the steering assistance has no
    // wheels to average and the stability control no heading.
    SceneObject* o = SceneObject::Create("Bare");
    o->AddComponent<Rigidbody>()->SetMass(1000);
    auto* physics = o->AddComponent<CarPhysics>();
    auto* bare = o->AddComponent<ScriptedDriver>();
    Step(1);
    physics->body()->SetVelocity({0, 20, 0});
    // The speed is set by hand because the assists read it from here, and it must be high enough
    // for them to act.
    physics->cardynamics.velo = 20;
    bare->steerInput = 1;
    bare->throttleInput = 1;
    bare->brakeInput = 1;
    // A step of 0 is tried as well, since the ramps work with the step length.
    for (float dt : {0.02f, 0.0f}) {
        bare->PhysicsStep(dt);
        EXPECT_FALSE(std::isnan(bare->steering));
        EXPECT_FALSE(std::isnan(bare->throttle));
        EXPECT_FALSE(std::isnan(bare->brake));
        EXPECT_FALSE(bare->ESPTriggered);
    }
}

TEST_F(CarControllerTest, AntiLockReleasesLockedWheelsAboveItsSpeed) {
    Place();
    Step(2);
    drive().gear = drive().first;
    // Output and pedal both start at full, so no ramp blurs the result and a wheel's brake is
    // exactly 0 or 1.
    driver->brake = 1.0f;
    driver->brakeInput = 1.0f;
    auto& wheels = truck->axles.wheels;
    // Even wheels are put past the lock limit of -1 and odd ones short of it. PhysicsStep() is
    // called without an engine step, so these values are still in place when it reads them.
    for (std::size_t i = 0; i < wheels.size(); ++i) wheels[i].longitudinalSlip = i % 2 == 0 ? -1.5f : -0.5f;
    truck->cardynamics.velo = 10;  // 36 km/h
    driver->PhysicsStep(0.02f);
    EXPECT_TRUE(driver->ABSTriggered == (wheels.back().longitudinalSlip <= -1.0f));
    for (std::size_t i = 0; i < wheels.size(); ++i) EXPECT_EQ(wheels[i].brake, i % 2 == 0 ? 0.0f : 1.0f) << i;
    // Slow, every wheel brakes.
    truck->cardynamics.velo = 5;
    // 5 m/s is 18 km/h, below the speed at which anti-lock acts, so even the locked wheels get the
    // full brake.
    driver->PhysicsStep(0.02f);
    EXPECT_FALSE(driver->ABSTriggered);
    for (const Wheel& w : wheels) EXPECT_EQ(w.brake, 1.0f);
}

// Follows the automatic direction change through a full round: forwards, stop, reverse, stop,
// forwards. A change needs about a second at rest with the pedal for the other direction held
// down.
TEST_F(CarControllerTest, BrakingAtAStandstillEngagesReverseAndBack) {
    Place();
    Seconds(1);
    driver->pedal = 1;
    Seconds(3);
    ASSERT_GT(Speed(), 1.0f);
    EXPECT_EQ(drive().gear, drive().first);
    // Brake to a stop and keep the pedal down.
    driver->pedal = 0;
    driver->brakePedal = 1;
    int steps = 0;
    while (driver->velo > 0.5f && steps++ < 1000) Step();
    // The loop gives up after 1000 steps, so a truck that never stops fails here instead of
    // hanging the test.
    ASSERT_LT(steps, 1000);
    Seconds(0.8f);
    EXPECT_FALSE(driver->reverse) << "less than a second at rest";
    EXPECT_NE(drive().gear, drive().firstReverse);
    // Brings the time since the stop to 1.2 s, past the second that is needed.
    Seconds(0.4f);
    EXPECT_TRUE(driver->stopped());
    EXPECT_TRUE(driver->reverse);
    // The brake pedal now drives backwards.
    Seconds(4);
    EXPECT_EQ(drive().gear, drive().firstReverse);
    EXPECT_LT(Speed(), -1.0f);
    // In reverse the pedals swap roles: the brake pedal arrives as full throttle and the brake
    // input is 0.
    EXPECT_EQ(driver->throttleInput, 1.0f);
    EXPECT_EQ(driver->brakeInput, 0.0f);
    // And the throttle pedal brakes.
    driver->brakePedal = 0;
    driver->pedal = 1;
    Step(10);
    EXPECT_EQ(driver->brakeInput, 1.0f);
    EXPECT_GT(driver->brake, 0.5f);
    EXPECT_EQ(drive().gear, drive().firstReverse);
    steps = 0;
    while (driver->velo > 0.5f && steps++ < 1000) Step();
    // Once stopped again (a second at rest), the throttle pedal selects first.
    Seconds(1.5f);
    EXPECT_EQ(drive().gear, drive().first);
    EXPECT_FALSE(driver->reverse);
    Seconds(2);
    EXPECT_GT(Speed(), 0.5f);
}

TEST_F(CarControllerTest, AManualTruckNeverReversesByItself) {
    Place(false);
    driver->brakePedal = 1;
    // Well beyond the second after which an automatic truck would have changed direction.
    Seconds(3);
    EXPECT_FALSE(driver->reverse);
    EXPECT_NE(drive().gear, drive().firstReverse);
}

TEST_F(CarControllerTest, BrakeAirHissesOncePerBraking) {
    struct Case {
        float braking;   // seconds the brake is held
        // The hiss comes when the brake is released, but no sooner than 1.5 s after the braking
        // began: 0.5 s of braking is heard at 1.5, and 3 s at 3.
        float hissAt;    // seconds after the braking began; 0: none within 5 s
    };
    for (const Case& c : {Case{0.5f, 1.5f}, Case{3.0f, 3.0f}, Case{1.0f, 1.5f}, Case{0.0f, 0.0f}}) {
        Engine::Reset();
        Place(false);  // no auto-reverse: the brake pedal stays the brake
        sound->pressureTime = -1;
        Seconds(1);
        // Set a second time because the settling second above may have started the sound's own
        // timer again.
        sound->pressureTime = -1;  // no idle hiss in the way
        EXPECT_EQ(driver->brakeTime(), -1.0f);
        const float begin = Time::time;
        driver->brakePedal = c.braking > 0 ? 1.0f : 0.0f;
        float heard = 0;
        while (Time::time < begin + 5.0f) {
            // The pedal is let go before the step, so that step already counts as released.
            if (Time::time >= begin + c.braking) driver->brakePedal = 0;
            Step();
            if (driver->brakePedal > 0) {
                // While the brake is held the engine runs with a substitute inertia. The check at
                // the end of the case makes sure that it is handed back.
                EXPECT_EQ(drive().engineInertia, CarController::kBrakingEngineInertia);
            }
            // Keeps only the first time it is heard; the count after the loop catches a second
            // hiss.
            if (heard == 0 && sound->pressurePlays() > 0) heard = Time::time - begin;
        }
        EXPECT_EQ(sound->pressurePlays(), c.hissAt > 0 ? 1 : 0) << c.braking;
        if (c.hissAt > 0) {
            EXPECT_GE(heard, c.hissAt) << c.braking;
            EXPECT_LE(heard, c.hissAt + 0.05f) << c.braking;
        }
        EXPECT_EQ(drive().engineInertia, driver->engineInertia()) << "back to the authored inertia";
    }
}

TEST_F(CarControllerTest, TargetGearShiftsTheDrivetrain) {
    Place(false);
    Seconds(0.5f);
    // Assigning `gear` only asks for a gear. The drivetrain shifts over the following steps, so a
    // second is allowed before it is compared.
    driver->gear = drive().first + 1;
    Seconds(1);
    EXPECT_EQ(drive().gear, drive().first + 1);
    driver->gear = drive().neutral;
    Seconds(1);
    EXPECT_EQ(drive().gear, drive().neutral);
}

}  // namespace
