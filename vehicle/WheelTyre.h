#pragma once

// The tyre's force curves: how much of the grip a tyre gives at a slip. Both curves rise
// steeply, peak at the ideal slip and fall to a lower sliding level beyond it, so a spinning
// or locked wheel pulls and brakes less than one at the peak, and a tyre sliding sideways
// holds less than one at its ideal slip angle.
struct WheelTyre {
    float idealSlipRatio = 0.1f;   // slip ratio of the longitudinal peak
    float idealSlipAngle = 7.0f;   // degrees of slip angle of the lateral peak
    float longitudinalShape = 1.4f;  // curve shape; the sliding level is sin(shape x 90 degrees)
    float lateralShape = 1.3f;

    // Share of the peak force (-1..1) at a slip ratio; sign of the slip.
    float Longitudinal(float slipRatio) const;
    // Share of the peak force (-1..1) at a slip angle in degrees; sign of the angle.
    float Lateral(float slipAngleDegrees) const;
    // The curves' value far past the peak (the sliding level), longitudinal and lateral.
    float LongitudinalSliding() const;
    float LateralSliding() const;

private:
    // The curves' steepness for the settings last seen (kept, as the settings rarely change).
    struct Steepness {
        float peak = -1.0f, shape = -1.0f, value = 0.0f;
        float For(float peak, float shape);
    };
    mutable Steepness _longitudinal, _lateral;
};
