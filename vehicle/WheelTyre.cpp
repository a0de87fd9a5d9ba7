#include "vehicle/WheelTyre.h"

#include <cmath>

namespace {

constexpr float kHalfPi = 1.57079633f;

// sin(C atan(B x)) with B chosen so that the peak (C atan(B x) = 90 degrees) sits at `peak`.
float Curve(float x, float peak, float shape) {
    if (peak <= 0.0f || shape <= 1.0f) return x == 0.0f ? 0.0f : (x > 0.0f ? 1.0f : -1.0f);
    const float b = std::tan(kHalfPi / shape) / peak;
    return std::sin(shape * std::atan(b * x));
}

}  // namespace

float WheelTyre::Longitudinal(float slipRatio) const { return Curve(slipRatio, idealSlipRatio, longitudinalShape); }

float WheelTyre::Lateral(float slipAngleDegrees) const { return Curve(slipAngleDegrees, idealSlipAngle, lateralShape); }

float WheelTyre::LongitudinalSliding() const { return std::sin(longitudinalShape * kHalfPi); }

float WheelTyre::LateralSliding() const { return std::sin(lateralShape * kHalfPi); }
