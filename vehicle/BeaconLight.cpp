/*
 * Flashes one material and one light from a blink cycle that Awake sets to the dark level.
 * Activate switches the flashing, and Update advances it only while active.
 */
#include "vehicle/BeaconLight.h"

#include "platform/engine/Time.h"
#include "platform/render/Material.h"

void BeaconLight::Set(float value) {
    if (BeaconMat) BeaconMat->SetFloat("_Intensity", value);
    if (Light* l = Beacon.get()) l->intensity = value;
}

void BeaconLight::Awake() {
    _cycle.Reset(InitialIntensity);
    Set(InitialIntensity);
    if (Light* l = Beacon.get()) l->SetEnabled(false);
}

void BeaconLight::Activate(bool on) {
    _active = on;
    if (!on) Set(_cycle.startValue);
    if (Light* l = Beacon.get()) l->SetEnabled(on);
}

void BeaconLight::Update() {
    if (!_active) return;
    // The material is written only when the level changed, the light on every active frame.
    if (BlinkCycle::Changed(_cycle.Advance(Time::time, Time::deltaTime)) && BeaconMat)
        BeaconMat->SetFloat("_Intensity", _cycle.intensityValue);
    if (Light* l = Beacon.get()) l->intensity = _cycle.intensityValue * 2.0f;
}
