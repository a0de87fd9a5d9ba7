#pragma once
#include <cmath>
#include <vector>

#include "vehicle/Drivetrain.h"
#include "vehicle/DrivetrainVehicle.h"

// A stand-in for the truck's wheel layer: rear wheels that roll without slip on a straight
// road, carrying the truck's mass. Each step the road's resistance (grade and rolling) turns
// into a wheel impulse, and the body moves at the wheels' speed.
class DrivetrainTestTruck : public DrivetrainVehicle {
public:
    explicit DrivetrainTestTruck(int poweredWheels = 2, float mass = 8000.0f) : mass(mass), wheels(poweredWheels) {
        for (DriveWheel& w : wheels) {
            w.radius = 0.5f;
            // Each wheel carries its share of the body as inertia about its axle.
            w.rotationalInertia = 2.0f + mass * w.radius * w.radius / static_cast<float>(poweredWheels);
        }
    }

    float mass;
    float slopeDegrees = 0.0f;
    float rollingResistance = 0.01f;
    float speed = 0.0f;
    float reactionTorque = 0.0f;
    std::vector<DriveWheel> wheels;

    float ForwardSpeed() const override { return speed; }
    float SlopeDegrees() const override { return slopeDegrees; }
    float Mass() const override { return mass; }
    float FrontLeftWheelRadius() const override { return 0.5f; }
    std::size_t PoweredWheelCount() const override { return wheels.size(); }
    DriveWheel& PoweredWheel(std::size_t index) override { return wheels[index]; }
    void ApplyEngineReaction(float torque) override { reactionTorque = torque; }

    // The road's side of one step, before the drivetrain runs.
    void PrepareStep(float dt) {
        const float slope = slopeDegrees * 3.14159265f / 180.0f;
        float resist = mass * 9.81f * (std::sin(slope) + rollingResistance * std::cos(slope));
        // Rolling resistance holds a truck at rest but never pushes it backwards.
        if (std::fabs(speed) < 0.05f && std::sin(slope) == 0.0f) resist = 0.0f;
        for (DriveWheel& w : wheels) {
            w.wheelImpulse = -resist * w.radius / static_cast<float>(wheels.size()) * dt;
            w.tireVelo = w.angularVelocity * w.radius;
        }
    }
    // After the drivetrain: the body follows the wheels.
    void FinishStep() {
        float sum = 0.0f;
        for (const DriveWheel& w : wheels) sum += w.angularVelocity * w.radius;
        speed = sum / static_cast<float>(wheels.size());
    }
};

// Runs a drivetrain on the stand-in with a fixed step, the controller's part reduced to the
// throttle (never below the idle throttle, lifted during automatic gear changes).
struct DrivetrainRun {
    static constexpr float dt = 0.02f;
    DrivetrainTestTruck truck;
    Drivetrain drivetrain;
    float pedal = 0.0f;

    explicit DrivetrainRun(std::vector<TorqueCurveData> curve = DefaultCurve(), DrivetrainTestTruck t = DrivetrainTestTruck())
        : truck(std::move(t)) {
        drivetrain.TorqueCurve = std::move(curve);
        drivetrain.SetGearRatios({-5.0f, 0.0f, 5.0f, 3.2f, 2.1f, 1.4f, 1.0f}, 4.0f);
        drivetrain.fuelTanks.emplace_back();
        drivetrain.Awake(&truck);
        drivetrain.Start();
    }

    static std::vector<TorqueCurveData> DefaultCurve() {
        return {{800, 600}, {1200, 1100}, {1600, 1300}, {2000, 1250}, {2400, 1100}, {2800, 900}};
    }

    void Step() {
        // The controller lifts the throttle while the automatic gearbox changes gear.
        const bool lift = drivetrain.automatic && drivetrain.changingGear;
        drivetrain.throttle = std::max(lift ? 0.0f : pedal, drivetrain.idlethrottle);
        truck.PrepareStep(dt);
        drivetrain.FixedUpdate(dt);
        truck.FinishStep();
        drivetrain.UpdateFuelTanks(dt);
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / dt)); ++i) Step();
    }
};
