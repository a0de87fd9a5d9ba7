#pragma once

class Drivetrain;

// One fuel tank of the truck. A simple tank is only a store of fuel; a tank that is not simple
// is also its own rigid body joined to the truck, whose mass (Mass) follows the fuel in it.
class FuelTank {
public:
    bool Simple = true;

    float tankCapacity() const { return _tankCapacity; }
    void tankCapacity(float value);  // cuts the fuel down to the new capacity
    float currentFuel() const { return _currentFuel; }
    void currentFuel(float value);   // 0 for a negative value, else at most the capacity
    float FuelConsumed() const { return _fuelConsumed; }
    void ResetFuelConsumed() { _fuelConsumed = 0.0f; }
    float tankWeight() const { return _tankWeight; }
    void tankWeight(float value);    // a weight <= 0 becomes 0.001
    float fuelDensity() const { return _fuelDensity; }
    void fuelDensity(float value);

    // Mass of a tank that is not simple: its fuel plus its own weight (kg).
    float Mass() const { return _currentFuel * _fuelDensity + _tankWeight; }

    // First frame: brings capacity, fuel and density into range.
    void Start();
    // Burns this tank's share of the drivetrain's instant consumption over one physics step.
    void FixedUpdate(const Drivetrain& drivetrain, int tankCount, float dt);

private:
    float _tankCapacity = 50.0f;  // litres
    float _currentFuel = 50.0f;   // litres
    float _tankWeight = 10.0f;    // kg
    float _fuelDensity = 0.73722f;  // kg per litre
    float _fuelConsumed = 0.0f;   // litres since the last reset
};
