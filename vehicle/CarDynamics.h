#pragma once

// The truck's motion as the controller and its assists read it, renewed at the end of the
// wheels' part of every physics step.
struct CarDynamics {
    float velo = 0.0f;           // speed of the body, m/s (unsigned)
    float forwardVelo = 0.0f;    // velocity along the truck's forward axis, m/s (negative backwards)
    float frontSlipVelo = 0.0f;  // mean lateral slip velocity of the front axle's wheels (m/s, + right)
    float rearSlipVelo = 0.0f;   // the same over the rear and further axles' wheels
    float fixedTimeStepScalar = 1.0f;  // 0.02 s / the physics step: 1 at 50 steps a second
    int groundedWheels = 0;      // wheels touching the ground
};
