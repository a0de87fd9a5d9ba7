#pragma once

// What the drivetrain reads from and writes to one powered wheel. The wheel layer owns the
// wheel and keeps these values current; the drivetrain changes the angular velocity and fills
// the drive inertia and locking impulse every physics step.
struct DriveWheel {
    float wheelImpulse = 0.0f;       // impulse of the road (and brakes) on the wheel this step (N m s)
    float rotationalInertia = 1.0f;  // kg m^2
    float angularVelocity = 0.0f;    // rad/s, positive rolling forwards
    float tireVelo = 0.0f;           // speed of the tyre's contact patch (m/s)
    float radius = 0.5f;             // m
    float slipRatio = 0.0f;
    float idealSlipRatio = 0.0f;
    bool onGround = true;

    // Written by the drivetrain.
    float driveInertia = 0.0f;          // inertia of the engaged drive line seen by this wheel
    float lockingTorqueImpulse = 0.0f;  // the differential pulling the wheel towards the mean
};
