#pragma once

// One point of an engine's torque curve.
struct TorqueCurveData {
    int rpm = 0;     // engine speed, revolutions per minute
    int torque = 0;  // newton metres

    friend bool operator==(const TorqueCurveData&, const TorqueCurveData&) = default;
};
