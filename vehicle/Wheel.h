#pragma once
#include "platform/engine/Ref.h"
#include "platform/math/Vector3.h"
#include "vehicle/DriveWheel.h"
#include "vehicle/WheelTyre.h"

class Collider;

// One wheel of the truck: a ray-cast suspension, a spinning wheel with its own inertia and a
// tyre with a peaked slip curve. The axle set owns the wheels; the truck's physics step
// (CarPhysics) moves them. What the drivetrain reads and writes (road impulse, inertia, spin,
// tyre speed, drive inertia, locking impulse, slip ratios, radius) is the DriveWheel part.
//
// Units: metres, kilograms, newtons, seconds; angular speeds in rad/s (positive rolling
// forwards); angles in degrees. "Right" is the truck's right.
class Wheel : public DriveWheel {
public:
    // --- Settings (before the first physics step) ----------------------------------------------
    Vector3 localPosition;  // top of the suspension travel, in the truck's local space
    float mass = 80.0f;     // kg; the rotational inertia is taken from it when Setup runs
    bool left = true;       // on the truck's left side
    WheelTyre tyre;

    // --- Inputs, written by the controller every physics step ----------------------------------
    float brake = 0.0f;          // 0..1 of the axle's brake torque
    float handbrake = 0.0f;      // 0..1 of the axle's handbrake torque
    float steering = 0.0f;       // -1 full left .. 1 full right (steered axles only)
    float deltaSteering = 0.0f;  // change of steering in this step

    // --- Grip -------------------------------------------------------------------------------
    float gripMaterial = 1.0f;  // grip of the ground material under the tyre
    float gripPressure = 1.0f;  // tyre pressure factor
    float gripSlip = 0.0f;      // grip boost for sliding, written by the truck controller
    float gripVelo = 0.0f;      // grip boost for speed, written by the truck controller
    float m_gripMaterial = 1.0f;  // grip the tyre model uses this step (UpdateGrip)
    float tyreLoad = 0.0f;        // load (N) at which the tyre curves are evaluated (UpdateGrip)
    static constexpr float kGripCurveLoad = 20000.0f;  // N: the heaviest load the curves are read at
    // Sets m_gripMaterial and tyreLoad from the wheel's load this step: up to 20 kN the real
    // load and the grip (gripMaterial + gripSlip + gripVelo) x gripPressure; above it the curves
    // at 20 kN and the grip times load / 20 kN, at most twice.
    void UpdateGrip(float load);

    // --- State, written every physics step -----------------------------------------------------
    // (DriveWheel: wheelImpulse, rotationalInertia, angularVelocity, tireVelo, radius,
    // slipRatio, idealSlipRatio, onGround, driveInertia, lockingTorqueImpulse.)
    float compression = 0.0f;      // m the suspension is compressed from its full extension
    float suspensionForce = 0.0f;  // N the spring and damper press the tyre down with (the load)
    Vector3 center;                // world position of the wheel's centre
    Vector3 hitPoint;              // contact point on the ground (while onGround)
    Vector3 hitNormal;             // ground normal there
    Ref<Collider> ground;          // what the tyre stands on (while onGround)
    Vector3 forwardDir;            // the tyre's rolling direction along the ground
    Vector3 sideDir;               // the tyre's axle direction along the ground (to the right)
    float steerAngle = 0.0f;       // degrees, positive to the right
    float spinAngle = 0.0f;        // degrees turned so far, 0..360 (for the wheel's model)
    float longitudinalSlip = 0.0f;  // slipRatio / idealSlipRatio: 1 at the driving peak, -1 braking
    float lateralSlip = 0.0f;       // slip angle / ideal slip angle: 1 at the cornering peak;
                                    // positive while the contact patch slides to the right
    float slipAngle = 0.0f;         // degrees
    float slipVelo = 0.0f;          // m/s the contact patch slides along the ground (both ways)
    float lateralSlipVelo = 0.0f;   // m/s it slides to the right
    float longitudinalForce = 0.0f;  // N the tyre pushes the truck forwards with
    float lateralForce = 0.0f;       // N the tyre pushes the truck to the right with
    float brakeTorque = 0.0f;        // N m of brake and handbrake applied this step
    bool locked = false;             // held still by its brakes this step
    bool powered = false;            // driven by the drivetrain (the drive layout's choice)

    // Speed of the tyre's tread (angularVelocity x radius), m/s.
    float TreadSpeed() const { return angularVelocity * radius; }
    // Rotational inertia of a wheel of this mass and radius (a solid disc), kg m^2.
    float DiscInertia() const { return 0.5f * mass * radius * radius; }
};
