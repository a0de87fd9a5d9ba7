/*
 * Drives two lamps in opposite phase from one blink cycle: blue takes the level and red takes 1
 * minus it. Initialize sets the dark level and disables the lights, Activate picks the mode, and
 * Update advances the cycle while the mode is not 0.
 */
#include "vehicle/AlarmBeacons.h"

#include "platform/engine/Time.h"
#include "platform/render/Material.h"

void AlarmBeacons::SetAll(float value) {
    for (const auto& m : {BlueBeacon, RedBeacon})
        if (m) m->SetFloat("_Intensity", value);
    for (Light* l : {BlueLight.get(), RedLight.get()})
        if (l) l->intensity = value;
}

void AlarmBeacons::Initialize() {
    _cycle.Reset(InitialIntensity);
    SetAll(InitialIntensity);
    for (Light* l : {BlueLight.get(), RedLight.get()})
        if (l) l->SetEnabled(false);
}

void AlarmBeacons::Activate(int mode) {
    _active = mode;
    // Only the lamps go dark here; the cycle itself is not reset and resumes where it stopped.
    SetAll(_cycle.startValue);
    for (Light* l : {BlueLight.get(), RedLight.get()})
        if (l) l->SetEnabled(mode > 0);
}

void AlarmBeacons::SetFirstPersonCamera(bool set) {
    for (Light* l : {BlueLight.get(), RedLight.get()}) {
        if (!l) continue;
        if (set)
            l->cullingMask &= ~kFirstPersonHiddenLayerMask;
        else
            l->cullingMask |= kFirstPersonHiddenLayerMask;
    }
}

void AlarmBeacons::Update() {
    if (_active == 0) return;
    if (BlinkCycle::Changed(_cycle.Advance(Time::time, Time::deltaTime))) {
        if (BlueBeacon) BlueBeacon->SetFloat("_Intensity", _cycle.intensityValue);
        if (RedBeacon) RedBeacon->SetFloat("_Intensity", 1.0f - _cycle.intensityValue);
    }
    // Lights run at twice the material's level: at 0.25, blue gets 0.5 and red 1.5.
    if (Light* red = RedLight.get()) red->intensity = (1.0f - _cycle.intensityValue) * 2.0f;
    if (Light* blue = BlueLight.get()) blue->intensity = _cycle.intensityValue * 2.0f;
}
