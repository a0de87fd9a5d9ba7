#pragma once
#include <string>
#include <vector>

#include "core/TorqueCurveData.h"

// Authored engine data, shared by reference between vehicles and upgrades. For a base engine
// the values are the engine's own; for an upgrade's engine they are added to the base engine's.
class EngineData {
public:
    std::string Name;
    // Litres per 100 km at the drivetrain's reference speed (for an upgrade: the amount added;
    // negative lowers it).
    float FuelConsumption = 0.0f;
    std::vector<TorqueCurveData> TorqueCurve;  // in rising order of engine speed

    // The torque at an engine speed, sampled from the curve: a straight line from 0 at speed 0
    // up to the first point, straight lines between points, and above the last point a line
    // from the last torque scaled by (10000 - rpm) / 10000 down to 0 at 10000 rpm. Single-
    // precision arithmetic, rounded half to even. An empty curve gives 0.
    int GetTorqueAtRpm(int rpm) const;

    struct Peak {
        int max = 0;  // horsepower (GetMaxPower) or newton metres (GetMaxTorque)
        int rpm = 0;  // engine speed of the peak; the first of equal peaks wins
    };
    // Peak power in metric horsepower: each point's kW = round(torque * rpm / 9548.8), the
    // largest converted with the factor 1.359, rounded.
    static Peak GetMaxPower(const std::vector<TorqueCurveData>& data);
    // The largest torque; 0 and 0 for a curve without a positive torque.
    static Peak GetMaxTorque(const std::vector<TorqueCurveData>& data);
};
