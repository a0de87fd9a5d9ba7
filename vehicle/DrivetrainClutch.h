#pragma once

// The clutch between engine and gearbox. Its drag impulse is the impulse that brings the two
// sides towards one speed within one step, limited by what the closed share of the clutch can
// carry.
class DrivetrainClutch {
public:
    float maxTorque = 0.0f;  // N m with the clutch fully closed
    float position = 0.0f;   // 0 open .. 1 closed
    float speedDiff = 0.0f;  // engine speed minus clutch speed of the last step (rad/s)

    bool IsOpen() const { return position <= 0.0f; }
    bool IsClosed() const { return position >= 1.0f; }

    // engineSpeed and clutchSpeed in rad/s on the engine side; engineInertia and driveInertia
    // in kg m^2 (the drive side's at the wheels); wheelImpulse and netTorqueImpulse in N m s.
    // Returns the impulse taken from the engine; the drive side gains it times ratio.
    float GetDragImpulse(float engineSpeed, float clutchSpeed, float engineInertia, float driveInertia, float ratio,
                         float wheelImpulse, float netTorqueImpulse, float dt);
};
