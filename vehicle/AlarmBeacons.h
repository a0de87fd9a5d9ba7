#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Light.h"
#include "vehicle/BlinkCycle.h"

class Material;

// The light bar of the beacon accessory: blue and red lamps flashing alternately on the shared
// blink cycle, every frame while the mode is not 0. Mode (Active): 0 off, 1 beacons and siren,
// 2 beacons only; the truck's sound controller loops the siren while IsSirenActive.
class AlarmBeacons : public Behaviour {
public:
    // Layer 11 holds what the first-person view must not light (the cab's own outside).
    static constexpr int kFirstPersonHiddenLayerMask = 1 << 11;

    std::shared_ptr<Material> BlueBeacon, RedBeacon;  // optional
    Ref<Light> BlueLight, RedLight;                   // optional
    float InitialIntensity = 0.01f;

    int Active() const { return _active; }
    bool IsSirenActive() const { return _active == 1; }
    void Initialize();
    void Activate(int mode);
    // The first-person view: the lights leave layer 11 alone while it is set.
    void SetFirstPersonCamera(bool set);

    const BlinkCycle& cycle() const { return _cycle; }

    void Update() override;

private:
    void SetAll(float value);

    BlinkCycle _cycle;
    int _active = 0;
};
