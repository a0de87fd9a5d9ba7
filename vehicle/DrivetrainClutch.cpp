/*
 * Predicts the speeds both sides would have without the clutch, solves for the impulse that makes
 * them meet, and caps its size by the torque carried over dt.
 */
#include "vehicle/DrivetrainClutch.h"

#include <algorithm>
#include <cmath>

float DrivetrainClutch::GetDragImpulse(float engineSpeed, float clutchSpeed, float engineInertia, float driveInertia,
                                       float ratio, float wheelImpulse, float netTorqueImpulse, float dt) {
    speedDiff = engineSpeed - clutchSpeed;
    if (engineInertia <= 0.0f || driveInertia <= 0.0f) return 0.0f;
    // Speeds both sides would reach this step without the clutch, seen from the engine.
    const float engineNext = engineSpeed + netTorqueImpulse / engineInertia;
    const float clutchNext = clutchSpeed + ratio * wheelImpulse / driveInertia;
    // With no outside impulses, inertias of 1, ratio 1 and speeds of 100 and 60 give 40 / 2 = 20,
    // which leaves both sides at 80.
    const float locking = (engineNext - clutchNext) / (1.0f / engineInertia + ratio * ratio / driveInertia);
    const float limit = maxTorque * std::clamp(position, 0.0f, 1.0f) * dt;
    const float drag = std::clamp(locking, -limit, limit);
    return std::isfinite(drag) ? drag : 0.0f;
}
