#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Light.h"
#include "vehicle/BlinkCycle.h"

class Material;

// A single flashing lamp of any scene object, on the shared blink cycle, every frame while
// active: the material's "_Intensity" is the level, the light's intensity twice the level.
class BeaconLight : public Behaviour {
public:
    std::shared_ptr<Material> BeaconMat;
    Ref<Light> Beacon;
    float InitialIntensity = 0.01f;

    bool active() const { return _active; }
    void Activate(bool on);
    const BlinkCycle& cycle() const { return _cycle; }

    void Awake() override;
    void Update() override;

private:
    void Set(float value);

    BlinkCycle _cycle;
    bool _active = false;
};
