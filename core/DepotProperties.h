#pragma once
#include <string>
#include <vector>

#include "core/ItemProperties.h"
#include "platform/engine/Ref.h"

// One depot modification: a child of the catalogue object (GameDataProperties::DepotMods). Its id
// is in the catalogue's one item-id space; id 0 marks a modification every player has. The
// garage's depot model (play/) shows the owned ones by switching the named child objects.
class DepotProperties : public ItemProperties {
public:
    std::string Name;
    std::vector<std::string> ObjectName;  // the garage's child objects that show it
    float BurnModifier = 0.0f;            // shown by the furnace panel as a percentage
    float CapacityModifier = 0.0f;
    Ref<DepotProperties> DependsOn;  // must be owned first
    std::string SpriteName;

    // Fires the player needs before it can be bought (authored, unlike the garage items').
    int UnlockValue() const override { return _unlockValue; }
    void SetUnlockValue(int fires) { _unlockValue = fires; }

private:
    int _unlockValue = 0;
};
