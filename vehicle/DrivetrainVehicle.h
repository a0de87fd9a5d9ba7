#pragma once
#include <cstddef>

#include "vehicle/DriveWheel.h"

// The truck's body and wheels as the drivetrain sees them. The truck's wheel layer implements
// it; tests drive the drivetrain through a small stand-in.
class DrivetrainVehicle {
public:
    virtual ~DrivetrainVehicle() = default;

    // Velocity of the body along the truck's forward axis (m/s, negative backwards).
    virtual float ForwardSpeed() const = 0;
    // 90 degrees minus the angle between the truck's forward axis and world up: positive uphill.
    virtual float SlopeDegrees() const = 0;
    // Mass of the rigid body (kg).
    virtual float Mass() const = 0;
    virtual float FrontLeftWheelRadius() const = 0;

    // The wheels the drive layout powers (the rear axle's).
    virtual std::size_t PoweredWheelCount() const = 0;
    virtual DriveWheel& PoweredWheel(std::size_t index) = 0;

    // The engine's reaction while no gear is engaged: a torque (N m) about the reverse of the
    // engine's axis, in the body's frame.
    virtual void ApplyEngineReaction(float torque) = 0;
};
