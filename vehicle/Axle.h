#pragma once

// One axle of the truck: its pair of wheels (indices into the axle set's wheels) and the
// settings both share.
struct Axle {
    int leftWheel = -1;   // index into Axles::wheels
    int rightWheel = -1;  // index into Axles::wheels
    float suspensionTravel = 0.3f;  // m from full extension to full compression
    float suspensionRate = 200000.0f;  // spring rate, N per m of compression
    float bumpRate = 15000.0f;      // damper while compressing, N per m/s
    float reboundRate = 15000.0f;   // damper while extending, N per m/s
    float antiRollRate = 40000.0f;  // N per m of difference between the two sides' compression
    float maxSteeringAngle = 0.0f;  // degrees at full steering (0: not steered)
    float brakeFrictionTorque = 8000.0f;      // N m per wheel at full brake
    float handbrakeFrictionTorque = 0.0f;     // N m per wheel at full handbrake (0: none)
    bool powered = false;           // the drive layout drives it
};
