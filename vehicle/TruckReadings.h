#pragma once
#include <algorithm>
#include <functional>

class Drivetrain;

// What the lamps, gauges and cameras read of the truck they sit on. The truck sets these when it
// is assembled; an empty one, or one that gives none (a truck being taken apart), reads as no
// truck: the reader then holds still.
using SteerInputSource = std::function<float()>;                 // the controller's steerInput
using DrivetrainSource = std::function<const Drivetrain*()>;     // the truck's drivetrain

// A reading as a share of its full scale, within 0..1; 0 when the full scale is not above 0 or
// the reading is not a number, so a gauge or a speed-driven camera never divides by zero.
inline float FractionOfScale(float value, float fullScale) {
    if (!(fullScale > 0.0f)) return 0.0f;
    const float f = value / fullScale;
    return f == f ? std::clamp(f, 0.0f, 1.0f) : 0.0f;
}
