#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "vehicle/TruckReadings.h"

class Material;

// Fades the reversing lamps in while the gearbox is in reverse and out again, every physics
// step, at 10 levels a second (a full fade in 0.1 s; the last step may overshoot by one step).
class ReverseLights : public Behaviour {
public:
    std::shared_ptr<Material> ReverseMat;
    float InitialIntensity = 0.0f;  // the dark level; 0 takes the material's own level
    DrivetrainSource drivetrain;    // set by the truck at assembly

    float startValue = 0.0f, intensityValue = 0.0f;

    void Initialize(std::shared_ptr<Material> mat);

    void Awake() override;
    void FixedUpdate() override;
};
