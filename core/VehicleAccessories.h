#pragma once
#include <vector>

#include "core/AccessoryProperties.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class SceneObject;

// The part of the truck component that the catalogue reads on a vehicle's template: the
// accessory items under its accessory root. The truck component itself, VehicleInputManager,
// lives in vehicle/ and derives from this class; the catalogue in core/ finds it through this
// base (GetComponent<VehicleAccessories>()), so core never includes the vehicle library.
class VehicleAccessories : public Behaviour {
public:
    // Parent of the truck's accessory items, set in the template; none: the truck has none.
    Ref<SceneObject> AccessoryRoot;

    // The accessory items under AccessoryRoot and all its descendants, inactive ones included,
    // gathered on the first read and kept (gathered again while the kept list is empty).
    // Without AccessoryRoot: the kept list, empty unless gathered earlier. An item destroyed
    // later (the truck drops hidden accessories) reads as none in the list.
    const std::vector<Ref<AccessoryProperties>>& Accessories();

private:
    std::vector<Ref<AccessoryProperties>> _accessories;
};
