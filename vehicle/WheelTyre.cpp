#include "vehicle/WheelTyre.h"

#include <cmath>

namespace {

constexpr float kHalfPi = 1.57079633f;

// sin(C atan(B x)), B putting the peak (C atan(B x) = 90 degrees) at `peak`; a curve without
// a peak is a step to full grip.
float Curve(float x, float b, float shape) {
    if (b <= 0.0f) return x == 0.0f ? 0.0f : (x > 0.0f ? 1.0f : -1.0f);
    return std::sin(shape * std::atan(b * x));
}

}  // namespace

float WheelTyre::Steepness::For(float p, float c) {
    if (p != peak || c != shape) {
        peak = p;
        shape = c;
        value = p > 0.0f && c > 1.0f ? std::tan(kHalfPi / c) / p : 0.0f;
    }
    return value;
}

float WheelTyre::Longitudinal(float slipRatio) const {
    return Curve(slipRatio, _longitudinal.For(idealSlipRatio, longitudinalShape), longitudinalShape);
}

float WheelTyre::Lateral(float slipAngleDegrees) const {
    return Curve(slipAngleDegrees, _lateral.For(idealSlipAngle, lateralShape), lateralShape);
}

float WheelTyre::LongitudinalSliding() const { return std::sin(longitudinalShape * kHalfPi); }

float WheelTyre::LateralSliding() const { return std::sin(lateralShape * kHalfPi); }
