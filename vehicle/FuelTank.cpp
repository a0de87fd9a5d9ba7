/*
 * Holds the fuel level between 0 and the capacity through clamping setters, and burns an equal
 * share of the engine's consumption per step.
 */
#include "vehicle/FuelTank.h"

#include <algorithm>

#include "vehicle/Drivetrain.h"

void FuelTank::tankCapacity(float value) {
    _tankCapacity = std::max(value, 0.0f);
    _currentFuel = std::min(_currentFuel, _tankCapacity);
}

void FuelTank::currentFuel(float value) { _currentFuel = value < 0.0f ? 0.0f : std::min(value, _tankCapacity); }

void FuelTank::tankWeight(float value) { _tankWeight = value <= 0.0f ? 0.001f : value; }

void FuelTank::fuelDensity(float value) { _fuelDensity = std::max(value, 0.0f); }

void FuelTank::Start() {
    // Capacity comes first because the fuel is then clamped against it.
    tankCapacity(_tankCapacity);
    currentFuel(_currentFuel);
    fuelDensity(_fuelDensity);
}

void FuelTank::FixedUpdate(const Drivetrain& drivetrain, int tankCount, float dt) {
    if (_tankCapacity <= 0.0f || _currentFuel < 0.0f || drivetrain.rpm < 20.0f || tankCount <= 0) return;
    // At 0.02 litres per s, two tanks and a 0.02 s step, this tank burns 0.0002 litres.
    const float used = drivetrain.istantConsumption * dt / static_cast<float>(tankCount);
    _fuelConsumed += used;
    _currentFuel = std::clamp(_currentFuel - used, 0.0f, _tankCapacity);
}
