#pragma once
#include <string>
#include <vector>

// Authored gearbox data, shared by reference between vehicles and upgrades.
class GearboxData {
public:
    std::string Name;
    // Laid out [reverse, 0 (neutral), first, second, ...]; the garage counts size - 2 gears.
    std::vector<float> Gears;
    float FinalDrive = 0.0f;
    float ShiftTime = 0.7f;  // seconds
};
