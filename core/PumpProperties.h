#pragma once
#include <string>

#include "core/ItemProperties.h"
#include "platform/engine/Ref.h"

// A pump item of one vehicle. Owned pumps add up (VehicleProperties::GetPumpPower and
// GetWaterCapacity), whichever one is fitted.
class PumpProperties : public ItemProperties {
public:
    std::string Name;
    float LPS = 0.0f;  // litres per second added to the pump power
    int Capacity = 0;  // litres added to the water capacity
    std::string SpriteName;
    Ref<PumpProperties> DependsOn;  // must be owned first; the garage shows the item locked
};
