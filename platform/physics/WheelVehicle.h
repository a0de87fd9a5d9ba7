#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RayWheel.h"

class Rigidbody;

// The wheeled-vehicle controller of traffic cars: a car on the Rigidbody of its object,
// carried by ray-cast wheels with spring-damper suspension and a simple tyre model. Every
// physics step (FixedUpdate) it applies the inputs below to the body.
//
// A driver derives from it, writes the inputs and replaces the physics step with its own,
// which ends by running the base's:
//
//     class Driver : public WheelVehicle {
//         void FixedUpdate() override {
//             steer = ...; throttle = ...;
//             WheelVehicle::FixedUpdate();
//         }
//     };
//
// The tyre model: each grounded wheel pushes the car up with its suspension force N; along
// the ground it adds drive (throttle), braking and rolling resistance along its rolling
// direction, and a sideways force that resists the contact patch sliding sideways (full grip,
// grip x N, from peakSlipSpeed of slide); the two together are held within grip x N (the
// friction circle). Brakes and side grip never push harder than stops the slide within the
// step, so a car at rest stays at rest.
class WheelVehicle : public Behaviour {
public:
    // Inputs, read every physics step.
    float steer = 0;      // -1 full left .. 1 full right
    float throttle = 0;   // 0..1 (negative values drive backwards)
    float brake = 0;      // 0..1, all wheels
    float handbrake = 0;  // 0..1, the wheels marked handbrake

    // Tuning.
    float maxSteerAngle = 30.0f;                      // degrees at full steer
    float motorTorque = 1600.0f;                      // N m at full throttle, shared by the motor wheels
    float brakeTorque = 2500.0f;                      // N m per wheel at full brake
    float handbrakeTorque = 4000.0f;                  // N m per handbrake wheel at full handbrake
    float grip = 1.0f;                                // tyre friction coefficient
    float peakSlipSpeed = 0.5f;                       // m/s of sideways slide at which a tyre gives full grip
    float rollingResistance = 0.015f;                 // fraction of the load that resists rolling
    float rollInfluence = 0.3f;                       // 1: tyre forces act at the ground; 0: at the centre of
                                                      // mass height (no body roll from cornering)
    int wheelLayers = Physics::DefaultRaycastLayers;  // what the wheels stand on

    std::vector<RayWheel> wheels;

    // Adds a wheel at a local position (the non-steering ones held by the handbrake); returns it
    // for further settings, valid until the next wheel is added.
    RayWheel& AddWheel(Vector3 localPosition, float radius, bool steer, bool motor);

    Rigidbody* body() const;
    // Signed speed along the car's forward direction, m/s.
    float speed() const;
    int groundedWheelCount() const;

    void Awake() override;
    // The base physics step: suspension, steering, drive, brakes and tyres.
    void FixedUpdate() override;

private:
    mutable Ref<Rigidbody> _body;  // found on first use
};
