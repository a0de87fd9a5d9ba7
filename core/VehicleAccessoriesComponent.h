#pragma once
#include "core/VehicleAccessories.h"
#include "platform/engine/Component.h"

// The accessories side of a truck component on its own, for templates made without the vehicle
// library (the catalogue's own tests).
class VehicleAccessoriesComponent : public Behaviour, public VehicleAccessories {};
