#pragma once
#include <memory>
#include <string>

#include "core/EngineData.h"
#include "core/GearboxData.h"
#include "core/ItemProperties.h"
#include "platform/engine/Ref.h"

// A drivetrain upgrade of one vehicle: an engine whose torque and fuel use are added to the
// base engine's, a gearbox that replaces the base gearbox's values, extra fuel tank litres.
class UpgradeProperties : public ItemProperties {
public:
    std::string Name;
    std::string SpriteName;
    std::shared_ptr<EngineData> Engine;    // none: no engine change
    std::shared_ptr<GearboxData> Gearbox;  // none: no gearbox change
    float FuelTank = 0.0f;
    Ref<UpgradeProperties> DependsOn;
};
