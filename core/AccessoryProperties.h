#pragma once
#include <string>

#include "core/AccessoryType.h"
#include "core/ItemProperties.h"

// An accessory of a vehicle. It lives on the truck model, under the accessory root of the
// vehicle's template (see VehicleAccessories), inactive ones included; the truck shows the
// fitted one of each slot.
class AccessoryProperties : public ItemProperties {
public:
    AccessoryType Type = AccessoryType::eExhaust;  // the slot it fits
    std::string Name;

    // Shows or hides the item's scene object.
    void Show(bool show);
};
