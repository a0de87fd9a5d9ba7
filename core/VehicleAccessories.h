#pragma once
#include <vector>

#include "core/AccessoryProperties.h"
#include "platform/engine/Ref.h"

class SceneObject;

// The part of the truck component that the catalogue reads on a vehicle's template: the
// accessory items under its accessory root. The truck component, VehicleInputManager, lives in
// vehicle/ and derives from the controller base there and from this class; the catalogue in
// core/ finds it on a template through this side (GetComponent<VehicleAccessories>() casts
// across), so core never includes the vehicle library. Templates built without that library
// carry VehicleAccessoriesComponent.
class VehicleAccessories {
public:
    virtual ~VehicleAccessories() = default;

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
