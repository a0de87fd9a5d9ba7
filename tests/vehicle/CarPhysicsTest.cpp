#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/platform/physics/PhysicsTestSupport.h"
#include "vehicle/CarPhysics.h"
#include "vehicle/TruckAssembly.h"

namespace {

// Pedals that also note what the truck's step had run when they ran.
class Pedals : public TruckPedals {
public:
    std::vector<CarPhysics::Stage> seenAtStart;
    void PhysicsStep(float dt) override {
        seenAtStart = GetComponent<CarPhysics>()->stepLog;
        TruckPedals::PhysicsStep(dt);
    }
};

class SoundProbe : public CarPhysicsStage {
public:
    std::vector<CarPhysics::Stage> seenAtStart;
    void PhysicsStep(float) override { seenAtStart = GetComponent<CarPhysics>()->stepLog; }
};


}  // namespace

class CarPhysicsTest : public PhysicsTest {
protected:
    CarPhysics* truck = nullptr;
    Pedals* pedals = nullptr;

    // A road tilted by `slope` degrees, uphill towards +z, and the catalogue-like test truck
    // on it facing uphill.
    void Place(float slope = 0.0f, TruckFigures figures = Urban()) {
        SceneObject* road = MeshRoad("Road", 4000, 6);
        const Quaternion tilt = Quaternion::AngleAxis(-slope, Vector3::right);
        road->transform().SetRotation(tilt);
        truck = AssembleTruck("Truck", figures, tilt * Vector3(0, 0.05f, -1800.0f), tilt);
        pedals = truck->sceneObject().AddComponent<Pedals>();
        truck->controller = pedals;
    }
    static TruckFigures Urban() {
        TruckFigures f;
        f.torqueCurve = {{600, 500}, {1000, 800}, {1400, 900}, {1800, 880}, {2200, 780}, {2600, 620}};
        return f;
    }
    static void Seconds(float s) { Step(static_cast<int>(std::lround(s / Time::fixedDeltaTime))); }
    float Speed() const { return truck->ForwardSpeed(); }
    Vector3 Position() const { return truck->transform().position(); }
};

TEST(WheelTyre, CurvesPeakAtTheIdealSlipAndFallToTheSlidingLevel) {
    const WheelTyre tyre;
    struct Case {
        float slip;
        float longitudinal;
    } cases[] = {{0.0f, 0.0f}, {0.1f, 1.0f}, {-0.1f, -1.0f}, {10.0f, tyre.LongitudinalSliding()}};
    for (const Case& c : cases) EXPECT_NEAR(tyre.Longitudinal(c.slip), c.longitudinal, 0.02f) << c.slip;
    EXPECT_NEAR(tyre.Lateral(tyre.idealSlipAngle), 1.0f, 1e-4f);
    EXPECT_NEAR(tyre.Lateral(-tyre.idealSlipAngle), -1.0f, 1e-4f);
    // Rising to the peak, falling past it, never below the sliding level.
    float last = 0.0f;
    for (float s = 0.01f; s <= 0.1f; s += 0.01f) {
        EXPECT_GT(tyre.Longitudinal(s), last) << s;
        last = tyre.Longitudinal(s);
    }
    for (float s = 0.15f; s < 3.0f; s += 0.05f) {
        EXPECT_LT(tyre.Longitudinal(s), last + 1e-6f) << s;
        last = tyre.Longitudinal(s);
        EXPECT_GT(last, tyre.LongitudinalSliding() - 0.05f) << s;
    }
    EXPECT_GT(tyre.LongitudinalSliding(), 0.6f);
    EXPECT_LT(tyre.LongitudinalSliding(), 0.95f);
}

TEST_F(CarPhysicsTest, OneStepRunsControllerDrivetrainWheelsFuelTanksThenSounds) {
    Place();
    auto* probe = truck->sceneObject().AddComponent<SoundProbe>();
    truck->soundController = probe;
    Step(3);
    using S = CarPhysics::Stage;
    EXPECT_EQ(truck->stepLog, (std::vector<S>{S::Controller, S::Drivetrain, S::Wheels, S::FuelTanks, S::Sounds}));
    EXPECT_EQ(pedals->seenAtStart, (std::vector<S>{S::Controller}));
    EXPECT_EQ(probe->seenAtStart, truck->stepLog);
    // A disabled controller (the garage's showroom truck) is left out; the rest runs.
    pedals->SetEnabled(false);
    pedals->seenAtStart.clear();
    Step();
    EXPECT_TRUE(pedals->seenAtStart.empty());
    EXPECT_EQ(truck->stepLog.size(), 5u);
}

TEST_F(CarPhysicsTest, SettlesAtItsRestHeightUnderItsWeight) {
    Place();
    Seconds(4);
    Rigidbody* rb = truck->body();
    EXPECT_LT(rb->velocity().magnitude(), 0.01f);
    float load = 0.0f;
    for (std::size_t i = 0; i < truck->axles.wheels.size(); ++i) {
        const Wheel& w = truck->axles.wheels[i];
        const Axle& axle = truck->axles.AxleOf(i);
        ASSERT_TRUE(w.onGround) << i;
        load += w.suspensionForce;
        // At rest the spring alone carries the wheel's load: compression = load / rate,
        // inside the travel, and the wheel's centre one radius above the road.
        EXPECT_NEAR(w.compression, w.suspensionForce / axle.suspensionRate, 0.002f) << i;
        EXPECT_GT(w.compression, 0.05f * axle.suspensionTravel) << i;
        EXPECT_LT(w.compression, 0.8f * axle.suspensionTravel) << i;
        EXPECT_NEAR(w.center.y, w.radius, 0.005f) << i;
        EXPECT_NEAR(w.angularVelocity, 0.0f, 0.05f) << i;
    }
    EXPECT_NEAR(load, rb->mass() * 9.81f, 0.01f * rb->mass() * 9.81f);
    // Both sides of an axle alike: no lean.
    EXPECT_NEAR(truck->transform().right().y, 0.0f, 1e-4f);
}

TEST_F(CarPhysicsTest, TheHandbrakeHoldsTheTruckOnASlope) {
    struct Case {
        float slope;
        float handbrake;
        bool holds;
    } cases[] = {{8.0f, 1.0f, true}, {8.0f, 0.0f, false}, {-8.0f, 1.0f, true}, {15.0f, 1.0f, true}};
    for (const Case& c : cases) {
        SetUp();
        Place(c.slope);
        pedals->handbrake = c.handbrake;
        Seconds(3);
        const Vector3 settled = Position();
        Seconds(10);
        const float moved = Vector3::Distance(Position(), settled);
        if (c.holds)
            EXPECT_LT(moved, 0.02f) << c.slope;
        else
            EXPECT_GT(moved, 2.0f) << c.slope;
    }
}

TEST_F(CarPhysicsTest, FullThrottleOnTheFlatKeepsPowerAndSpeedWithinTheEngine) {
    Place();
    Seconds(1);
    pedals->throttle = 1.0f;
    const Drivetrain& d = truck->drivetrain;
    const float radius = truck->axles.wheels.front().radius;
    int topGear = d.gear;
    float time50 = -1.0f;
    float lastFlywheel = 0.0f;
    float lastWheelPower = 0.0f, lastEnginePower = 0.0f, lastFlywheelPower = 0.0f;
    for (int i = 0; i < 50 * 60; ++i) {
        const float lastEngineSpeed = d.engineAngularVelo;
        Step();
        topGear = std::max(topGear, d.gear);
        // Power at the powered tyres never exceeds the engine's gross power at its speed and
        // what its flywheel and the wheels give up as they slow.
        float flywheel = 0.5f * d.engineInertia * d.engineAngularVelo * d.engineAngularVelo;
        // The powered wheels' own spin is stored energy too: wheels spun up at the launch give
        // it back to the road as they grip.
        for (int index : truck->poweredWheels()) {
            const Wheel& w = truck->axles.wheels[static_cast<std::size_t>(index)];
            flywheel += 0.5f * w.rotationalInertia * w.angularVelocity * w.angularVelocity;
        }
        const float flywheelPower = std::max(lastFlywheel - flywheel, 0.0f) / Time::fixedDeltaTime;
        lastFlywheel = flywheel;
        float wheelPower = 0.0f;
        for (int index : truck->poweredWheels()) {
            const Wheel& w = truck->axles.wheels[static_cast<std::size_t>(index)];
            wheelPower += w.longitudinalForce * w.TreadSpeed();
        }
        // The torque the engine made this step, at the speed it made it at. The tyres' impulse
        // reaches the flywheel through the drive line in the next step, so what the flywheel
        // gives up then counts too.
        const float enginePower = std::max(d.torque, 0.0f) * lastEngineSpeed;
        if (i > 0) {
            ASSERT_LE(lastWheelPower, 1.05f * (lastEnginePower + lastFlywheelPower + flywheelPower) + 2000.0f)
                << "step " << i - 1 << " gear " << d.gear << " rpm " << d.rpm;
        }
        lastWheelPower = wheelPower, lastEnginePower = enginePower, lastFlywheelPower = flywheelPower;
        // In an engaged gear the truck never goes faster than the engine's top speed allows.
        if (!d.changingGear && d.GearRatio(d.gear) > 0.0f && d.clutchPosition() >= 1.0f) {
            const float top = d.maxRPM * Drivetrain::RPM2angularVelo * radius / std::fabs(d.GearRatio(d.gear) * d.finalDriveRatio);
            ASSERT_LE(Speed(), 1.01f * top) << "step " << i << " gear " << d.gear;
        }
        if (time50 < 0.0f && Speed() * 3.6f >= 50.0f) time50 = static_cast<float>(i) * Time::fixedDeltaTime;
    }
    EXPECT_GE(topGear, d.first + 3);
    EXPECT_GT(time50, 8.0f);   // a loaded 12.5 t truck with 900 N m
    EXPECT_LT(time50, 40.0f);
    EXPECT_GT(Speed() * 3.6f, 70.0f);
    EXPECT_LT(truck->drivetrain.fuelTanks[0].currentFuel(), truck->drivetrain.fuelTanks[0].tankCapacity());
    // Straight ahead on a flat road: within a metre over the whole run of most of a kilometre.
    EXPECT_NEAR(Position().x, 0.0f, 1.0f);
}

TEST_F(CarPhysicsTest, UphillTheAutomaticHoldsLowerGears) {
    int topGear[2] = {0, 0};
    float speed[2] = {0, 0};
    const float slopes[2] = {0.0f, 7.0f};
    for (int k = 0; k < 2; ++k) {
        SetUp();
        Place(slopes[k]);
        Seconds(1);
        pedals->throttle = 1.0f;
        for (int i = 0; i < 50 * 40; ++i) {
            Step();
            topGear[k] = std::max(topGear[k], truck->drivetrain.gear);
        }
        speed[k] = Speed();
    }
    EXPECT_LT(topGear[1], topGear[0]);
    EXPECT_LT(speed[1], speed[0]);
    EXPECT_GT(speed[1], 2.0f);  // but it climbs
}

TEST_F(CarPhysicsTest, BrakingStopsTheTruckWithinTheTyresGrip) {
    Place();
    truck->body()->SetVelocity(Vector3(0, 0, 20.0f));
    for (Wheel& w : truck->axles.wheels) w.angularVelocity = 20.0f / w.radius;
    Step();
    pedals->brake = 1.0f;
    const Vector3 start = Position();
    Seconds(8);
    EXPECT_NEAR(Speed(), 0.0f, 0.02f);
    // From 20 m/s at no more than the tyres' grip (about 1 g): at least 20 m.
    const float distance = Vector3::Distance(Position(), start);
    EXPECT_GT(distance, 18.0f);
    EXPECT_LT(distance, 60.0f);
    EXPECT_NEAR(Position().x, 0.0f, 0.3f);
}

TEST_F(CarPhysicsTest, AnEngineThatCanStallDiesOnAClosedClutchAndRestarts) {
    Place();
    Drivetrain& d = truck->drivetrain;
    d.canStall = true;
    d.automatic = false;
    d.autoClutch = false;
    Seconds(1);
    d.startEngine = true;
    Seconds(1);
    d.startEngine = false;
    Seconds(1);
    ASSERT_GT(d.rpm, 0.8f * d.minRPM);
    // First gear, clutch let out at once against the brakes: the engine stalls.
    d.Shift(d.first);
    pedals->brake = 1.0f;
    Step();
    d.clutch.position = 1.0f;
    Seconds(3);
    EXPECT_LT(d.rpm, 20.0f);
    EXPECT_LT(std::fabs(Speed()), 0.05f);
    // Clutch out, the starter again: it runs.
    d.clutch.position = 0.0f;
    d.startEngine = true;
    Seconds(1);
    d.startEngine = false;
    Seconds(2);
    EXPECT_GT(d.rpm, 0.8f * d.minRPM);
}

TEST_F(CarPhysicsTest, SoundValuesFollowTheMotion) {
    Place();
    Seconds(1);
    EXPECT_EQ(truck->sounds.rollingVolume, 0.0f);
    EXPECT_EQ(truck->sounds.windVolume, 0.0f);
    truck->body()->SetVelocity(Vector3(0, 0, 25.0f));
    for (Wheel& w : truck->axles.wheels) w.angularVelocity = 0.0f;  // locked: the tyres slide
    Step();
    EXPECT_GT(truck->sounds.rollingVolume, 0.5f);
    EXPECT_GT(truck->sounds.windVolume, 0.3f);
    EXPECT_GT(truck->sounds.skidVolume, 0.5f);
    Seconds(1);
    EXPECT_LT(truck->sounds.skidVolume, 0.1f);  // rolling again
    // A wall ahead: one crash.
    Box("Wall", Position() + Vector3(0, 2, 25), Vector3(10, 4, 1));
    const int crashes = truck->sounds.crashCount;
    Seconds(3);
    EXPECT_EQ(truck->sounds.crashCount, crashes + 1);
    EXPECT_GT(truck->sounds.crashVolume, 0.3f);
}

TEST_F(CarPhysicsTest, DriveLayoutChoosesThePoweredWheels) {
    Place();
    struct Case {
        DriveLayout layout;
        std::vector<int> wheels;
    } cases[] = {{DriveLayout::Rear, {2, 3}},
                 {DriveLayout::RearAxles, {2, 3, 4, 5}},
                 {DriveLayout::Front, {0, 1}},
                 {DriveLayout::AllAxles, {0, 1, 2, 3, 4, 5}}};
    for (const Case& c : cases) {
        truck->driveLayout = c.layout;
        truck->ApplyDriveLayout();
        EXPECT_EQ(truck->poweredWheels(), c.wheels);
        EXPECT_FLOAT_EQ(truck->drivetrain.drivetrainFraction, 1.0f / static_cast<float>(c.wheels.size()));
        EXPECT_EQ(truck->PoweredWheelCount(), c.wheels.size());
        for (std::size_t i = 0; i < truck->axles.wheels.size(); ++i)
            EXPECT_EQ(truck->axles.wheels[i].powered,
                      std::find(c.wheels.begin(), c.wheels.end(), static_cast<int>(i)) != c.wheels.end());
    }
}

TEST_F(CarPhysicsTest, ATankThatIsNotSimpleCarriesItsFuelInTheBodysMass) {
    MeshRoad("Road", 4000, 6);
    TruckFigures figures = Urban();
    figures.tankCapacity = 200.0f;
    truck = AssembleTruck("Truck", figures, Vector3(0, 0.05f, -1800.0f));
    FuelTank& tank = truck->drivetrain.fuelTanks[0];
    tank.Simple = false;
    pedals = truck->sceneObject().AddComponent<Pedals>();
    truck->controller = pedals;
    Step();
    const float own = figures.mass;
    EXPECT_NEAR(truck->body()->mass(), own + 200.0f * tank.fuelDensity() + tank.tankWeight(), 0.01f);
    // Burning fuel lightens the body, in steps of half a kilogram at most.
    tank.currentFuel(100.0f);
    Step();
    EXPECT_NEAR(truck->body()->mass(), own + 100.0f * tank.fuelDensity() + tank.tankWeight(), 0.5f);
    tank.currentFuel(99.9f);
    Step();
    EXPECT_NEAR(truck->body()->mass(), own + 100.0f * tank.fuelDensity() + tank.tankWeight(), 0.5f);
}

TEST_F(CarPhysicsTest, ATandemTruckDrivesRoundATightTurnFromRest) {
    // The two rear axles scrub in a tight turn; the driven tyres still push the truck round.
    for (float steer : {0.7f, -0.7f}) {
        SetUp();
        Place();
        Seconds(1);
        pedals->throttle = 0.6f;
        float turned = 0.0f;
        Vector3 heading = truck->transform().forward();
        for (int i = 0; i < 50 * 10; ++i) {
            for (Wheel& w : truck->axles.wheels) w.steering = steer;
            Step();
            const Vector3 now = truck->transform().forward();
            turned += Vector3::SignedAngle(heading, now, Vector3::up);
            heading = now;
        }
        EXPECT_GT(Speed(), 2.0f) << steer;
        EXPECT_GT(turned * steer, 60.0f) << steer;  // to the side it is steered
        EXPECT_GT(truck->transform().up().y, 0.95f) << steer;
    }
}
