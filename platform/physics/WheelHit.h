#pragma once
#include "platform/math/Vector3.h"

class Collider;

// Where a wheel touches the ground, written by WheelVehicle every physics step.
struct WheelHit {
    Vector3 point;                 // contact point on the ground
    Vector3 normal;                // ground normal there
    Vector3 forwardDir;            // the tyre's rolling direction along the ground
    Vector3 sidewaysDir;           // the tyre's axle direction along the ground (to its right)
    float force = 0;               // suspension force pressing the tyre down, N
    float forwardSlip = 0;         // m/s the contact patch slides along forwardDir
    float sidewaysSlip = 0;        // m/s it slides along sidewaysDir
    Collider* collider = nullptr;  // valid until that collider is destroyed
};
