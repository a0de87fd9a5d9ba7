#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector3.h"

class Transform;

// One axle of a truck as authored: where its wheels sit and how they are sprung, steered,
// driven and braked. The spring rate is not authored: the truck sets it from its mass when it
// is assembled (VehicleInputManager::SetSuspensionProperties).
struct ChassisAxle {
    float z = 0.0f;                 // along the truck, from its origin (m, forward positive)
    float halfTrack = 0.9f;         // from the centre line to each wheel's centre (m)
    float wheelRadius = 0.5f;       // m
    float suspensionTravel = 0.25f; // m the wheel moves between full droop and full bump
    float damper = 0.0f;            // N per m/s of compression speed
    float maxSteerAngle = 0.0f;     // degrees at full lock; 0 for an axle that does not steer
    bool powered = false;           // the drive layout powers its wheels
    bool handbrake = false;         // the handbrake holds its wheels
    float springRate = 0.0f;        // N per m, set when the truck is assembled
    std::vector<Ref<Transform>> wheels;  // the axle's wheel objects, left first
};

// The truck's parameters for the vehicle-physics layer, as authored in its template: the axles
// (front first, then the rear, then any further ones), the body's centre of mass and drag, the
// brakes and tyres, and the fuel tank objects. The physics layer builds its wheels and axle set
// from these; the truck controller writes the spring rates.
class TruckChassis : public Component {
public:
    std::vector<ChassisAxle> axles;
    Vector3 centerOfMass;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    float brakeTorque = 0.0f;      // N m per wheel at full brake
    float handbrakeTorque = 0.0f;  // N m per handbrake wheel
    float tyreGrip = 1.0f;         // friction coefficient of the tyres on dry road
    std::vector<Ref<Transform>> fuelTanks;  // the fuel tank objects among the truck's children

    int WheelCount() const {
        int n = 0;
        for (const ChassisAxle& a : axles) n += static_cast<int>(a.wheels.size());
        return n;
    }
};
