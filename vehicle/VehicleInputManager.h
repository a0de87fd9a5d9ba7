#pragma once
#include "core/VehicleAccessories.h"

// The player's truck as the rest of the game sees it: the truck component of a vehicle's
// template. The catalogue in core/ reads a template's accessories through the VehicleAccessories
// base (core must not include this library), so this class keeps AccessoryRoot and Accessories
// from there; the truck's driving, applying a vehicle record (SetProperties), saved state and
// waypoint tracking are added here by the player-vehicle work.
class VehicleInputManager : public VehicleAccessories {};
