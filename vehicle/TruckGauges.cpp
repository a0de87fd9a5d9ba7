/*
 * Stateless conversions from drivetrain and tank values to what the driver sees and to the smoke
 * and grip figures, so they can be called in any order.
 */
#include "vehicle/TruckGauges.h"

#include <algorithm>
#include <cmath>

#include "core/QVTools.h"
#include "vehicle/Drivetrain.h"

namespace TruckGauges {

std::string GearText(const Drivetrain& d) {
    if (d.gear == d.neutral) return "N";
    if (d.gear < d.neutral) return "R";
    // With first at index 2, gear 4 reads "3".
    return std::to_string(d.gear - d.first + 1);
}

std::string SpeedText(float fakeVeloKmh) {
    const double kmh = std::nearbyint(static_cast<double>(fakeVeloKmh));
    // NaN and infinity have no integer value, so they read as 0; the clamp below keeps the cast
    // within range.
    if (!std::isfinite(kmh)) return "0";
    return std::to_string(static_cast<long long>(std::clamp(kmh, -1e9, 1e9)));
}

float FuelFill(float currentFuel, float capacity) {
    // Written as a negation so that a NaN capacity also reads as empty.
    if (!(capacity > 0.0f)) return 0.0f;
    return std::clamp(currentFuel / capacity, 0.0f, 1.0f);
}

Color FuelColor(float fill) {
    if (fill >= 0.5f) return QVTools::darkgreen;
    if (fill >= 0.3f) return Color(1.0f, 0.92f, 0.016f, 1.0f);
    if (fill >= 0.15f) return QVTools::orange;
    return Color::red;
}

bool ParkingBrakeShown(float velo) { return velo < 2.0f; }

Exhaust ExhaustSmoke(float rpm, float throttle, bool hasFuel) {
    Exhaust e;
    if (!hasFuel) return e;
    e.smoking = true;
    e.rate = rpm * 0.012f;
    e.speed = rpm * 0.0005f;
    e.color = Color::Lerp(Color::white, Color::black, throttle);
    return e;
}

std::optional<Grip> GripBoost(float fakeVeloKmh, float largestLateralSlip) {
    if (!(fakeVeloKmh > 30.0f)) return std::nullopt;
    // At 80 km/h with a slip of 0.6 this gives gripSlip 0.3 and gripVelo 0.05.
    return Grip{std::clamp(largestLateralSlip, 0.0f, 1.0f) * 0.5f, (fakeVeloKmh - 30.0f) * 0.001f};
}

}  // namespace TruckGauges
