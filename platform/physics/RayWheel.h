#pragma once
#include "platform/math/Vector3.h"
#include "platform/physics/WheelHit.h"

// One ray-cast wheel of a WheelVehicle: its settings, then its state.
struct RayWheel {
    // Settings.
    Vector3 localPosition;              // top of the suspension travel, in the car's local space
    float radius = 0.35f;               // m
    float suspensionRestLength = 0.3f;  // spring length with no load, m
    float spring = 35000.0f;            // N per m of compression
    float damper = 4000.0f;             // N per m/s of compression speed
    bool steer = false;                 // turns with the steering input
    bool motor = false;                 // driven by the throttle
    bool handbrake = false;             // held by the handbrake

    // State, written by the vehicle every physics step.
    bool isGrounded = false;
    WheelHit hit;           // valid while grounded
    float compression = 0;  // m the spring is shorter than at rest
    float steerAngle = 0;   // degrees, positive to the right
    float rpm = 0;          // revolutions per minute, positive rolling forwards
    float spinAngle = 0;    // degrees turned so far (for the wheel's model)
    Vector3 center;         // world position of the wheel's centre
};
