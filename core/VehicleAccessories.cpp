/*
 * Collects a truck's accessory items on request and holds them as Ref, so that a later destruction
 * can be noticed.
 */
#include "core/VehicleAccessories.h"

#include "platform/engine/SceneObject.h"

const std::vector<Ref<AccessoryProperties>>& VehicleAccessories::Accessories() {
    if (SceneObject* root = AccessoryRoot.get(); root && _accessories.empty())
        for (AccessoryProperties* item : root->GetComponentsInChildren<AccessoryProperties>(true))
            _accessories.emplace_back(item);
    return _accessories;
}
