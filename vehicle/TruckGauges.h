#pragma once
#include <optional>
#include <string>

#include "platform/math/Color.h"

// What the truck shows and feeds while it is driven, from the drivetrain's and the tank's
// values: the HUD's speed text, fuel gauge and parking-brake indicator, the exhaust smoke and
// the tyres' extra grip at speed.
class Drivetrain;

namespace TruckGauges {

// The gear as the driver reads it: "R", "N" or the forward gear's number from 1.
std::string GearText(const Drivetrain& d);

// The HUD's speed: the shown speed (km/h) rounded to a whole number (halves to even).
std::string SpeedText(float fakeVeloKmh);

// The fuel gauge's fill, 0..1: fuel over capacity; empty for a tank of capacity 0 or less.
float FuelFill(float currentFuel, float capacity);
// Dark green from half full, yellow from 0.3, orange from 0.15, red below.
Color FuelColor(float fill);

// The parking-brake indicator shows while the truck moves slower than 2 m/s.
bool ParkingBrakeShown(float velo);

// One exhaust's smoke: with fuel in the tank, emission rpm x 0.012 per second, start speed
// rpm x 0.0005 and a colour from white to black with the throttle; without fuel, no emission.
struct Exhaust {
    float rate = 0.0f;
    float speed = 0.0f;
    Color color = Color::white;
    bool smoking = false;  // false: only the rate applies (0)
};
Exhaust ExhaustSmoke(float rpm, float throttle, bool hasFuel);

// The grip boost above 30 km/h shown: every wheel gets gripSlip = clamp01(largest lateral slip)
// x 0.5 and gripVelo = (speed - 30) x 0.001. None at 30 km/h or less (the wheels keep theirs).
struct Grip {
    float gripSlip = 0.0f;
    float gripVelo = 0.0f;
};
std::optional<Grip> GripBoost(float fakeVeloKmh, float largestLateralSlip);

}  // namespace TruckGauges
