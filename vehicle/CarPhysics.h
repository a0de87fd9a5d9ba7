#pragma once
#include <cstddef>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "vehicle/Axles.h"
#include "vehicle/CarDynamics.h"
#include "vehicle/CarPhysicsStage.h"
#include "vehicle/CarSounds.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/DrivetrainVehicle.h"

struct Collision;
class Rigidbody;

// Which axles the drivetrain drives; the powered wheels share its torque equally
// (Drivetrain::drivetrainFraction = 1 / their number).
enum class DriveLayout {
    Rear,         // the rear axle (a two-axle truck's usual drive)
    RearAxles,    // the rear axle and the further axles behind it (a tandem-drive truck)
    Front,        // the front axle
    AllAxles,     // every axle
};

// The player's truck on its Rigidbody: the axle set with its wheels, the drivetrain with its
// fuel tanks, the vehicle dynamics and the physical sound values. It is the truck's
// vehicle-physics layer: the controller base and the sound controller plug in as stages.
//
// One physics step of the truck (FixedUpdate) runs, in this order:
//   1. the controller base (controller->PhysicsStep): inputs into the drivetrain and wheels;
//   2. the drivetrain (Drivetrain::FixedUpdate): engine, clutch, gearbox, powered wheels' spin;
//   3. the wheels (UpdateWheels): suspension, brakes, tyre forces on the body, wheel spin, and
//      the vehicle dynamics;
//   4. the fuel tanks (Drivetrain::UpdateFuelTanks); a tank that is not simple is fixed to the
//      truck in every motion, so its mass (fuel and tank) joins the body's (UpdateTankMass);
//   5. the sounds: the physical sound values (UpdateSounds), then the sound controller
//      (soundController->PhysicsStep).
// stepLog records the stages of the last step in this order (for tests and tools).
//
// The wheel model. Each wheel casts a ray down the truck's up axis from the top of its
// travel; the compression gives the spring force (axle rate), the compression speed the
// damper force (bump or rebound rate), and an anti-roll force ties the two sides of an axle.
// The tyre's forces come from its slip: the slip ratio (tread speed minus ground speed over
// ground speed) along the tyre and the slip angle across it, each through a peaked curve
// (WheelTyre) times the wheel's grip and load, the two sharing one friction circle in
// proportion to what each asks (a spinning wheel loses side grip). Within each step the forces are solved as
// impulses at the contacts, a few passes over the wheels, never more than stops the slide
// within the step: so a truck held by its brakes on a slope stays put, and a spinning wheel
// spins down as its tyre grips. A free wheel's spin takes the road's and the brakes' impulse
// at once; a powered wheel hands them to the drivetrain (wheelImpulse), which applies them
// through the drive line with the engine's drag in the next step (so between steps a powered
// wheel's angularVelocity is the one the drivetrain will start from).
class CarPhysics : public Behaviour, public DrivetrainVehicle {
public:
    Axles axles;
    Drivetrain drivetrain;
    CarDynamics cardynamics;
    CarSounds sounds;
    DriveLayout driveLayout = DriveLayout::Rear;

    // Stages of the step; set by the controller base and the sound controller when created.
    Ref<CarPhysicsStage> controller;
    Ref<CarPhysicsStage> soundController;

    // Tuning of the wheel model.
    float rollingResistance = 0.012f;  // share of each wheel's load that resists rolling
    float rollInfluence = 0.5f;        // 1: tyre forces act at the ground, 0: at the centre of mass height
    int solverPasses = 2;              // impulse passes over the wheels per step
    int wheelLayers = ~0;              // what the wheels stand on (the body's own colliders never)

    enum class Stage { Controller, Drivetrain, Wheels, FuelTanks, Sounds };
    std::vector<Stage> stepLog;

    Rigidbody* body() const;
    // The wheels the drive layout powers (indices into axles.wheels).
    const std::vector<int>& poweredWheels() const { return _powered; }
    // Chooses the powered wheels from driveLayout and sets the drivetrain's share.
    void ApplyDriveLayout();

    // DrivetrainVehicle.
    float ForwardSpeed() const override;
    float SlopeDegrees() const override;
    float Mass() const override;
    float FrontLeftWheelRadius() const override;
    std::size_t PoweredWheelCount() const override { return _powered.size(); }
    DriveWheel& PoweredWheel(std::size_t index) override;
    void ApplyEngineReaction(float torque) override;

    // Engine moments: Awake links the drivetrain (call after the axles and drivetrain
    // figures are set, or call it again); Start runs the drivetrain's first-frame work.
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

    // The parts of the step, for tools that run them one by one.
    void UpdateWheels(float dt);
    void UpdateSounds(float dt);
    // The body's mass: its own plus every tank that is not simple (each half kilogram of fuel).
    void UpdateTankMass();

private:
    struct BodyMotion;
    void CastWheels(const Rigidbody& rb, BodyMotion& motion, float dt);
    void SolveTyres(BodyMotion& motion, float dt);
    void UpdateDynamics(Rigidbody& rb, float dt);

    // What the tyre solve keeps per wheel within one step.
    struct Contact {
        float massShare = 0.0f;    // kg of the body an impulse along the tyre meets at the contact
        float massAcross = 0.0f;   // the same across the tyre
        float limitX = 0.0f;       // N s the tyre can give along / across this step
        float limitY = 0.0f;
        float brakeCapacity = 0.0f;  // N m s the brakes and rolling resistance can take from the spin
        float brakeImpulse = 0.0f;   // N m s they took so far
        float impulseX = 0.0f;     // N s given so far along / across
        float impulseY = 0.0f;
        float spinBefore = 0.0f;   // the wheel's spin before the solve
        Vector3 point;             // where the tyre's forces act
        Vector3 groundVelocity;    // of the ground under the tyre
        Rigidbody* groundBody = nullptr;  // a dynamic body the tyre stands on (this step only)
    };
    std::vector<Contact> _contacts;
    mutable Ref<Rigidbody> _body;
    std::vector<int> _powered;
    float _scrapeTimer = 0.0f;  // seconds of scrape left after the last hit
    float _bodyMass = 0.0f;     // the body's own mass, without the tanks that are not simple
    bool _started = false;
};
