#pragma once
#include <memory>

#include "core/QVTools.h"
#include "platform/engine/Component.h"
#include "vehicle/BlinkCycle.h"
#include "vehicle/TruckReadings.h"

class AudioClip;
class Material;

// Blinks the truck's left or right turn-signal lamps on the shared blink cycle, every physics
// step: clicks at each flash, tells the driver panel when the lamp lights and goes dark (the
// callback gets [left, right, on]) and cancels itself once the steering has turned more than 0.4
// away from where it was when the signal was set and come back to within 0.2 of it.
class TurnSignals : public Behaviour {
public:
    std::shared_ptr<Material> DirLeftMat, DirRightMat;
    std::shared_ptr<AudioClip> BlinkAudio;  // played on the object's audio source (made when missing)
    float InitialIntensity = 0.01f;         // the dark level
    // The controller's steering input (the truck binds it at assembly; none reads as 0).
    SteerInputSource steerInput;

    bool Left() const { return _left; }
    bool Right() const { return _right; }
    void SetSignalsCallback(QVTools::CallbackArg callback) { _phaseCallback = std::move(callback); }
    void SetDirLights(bool left, bool right);
    // Replaces both lamp materials and sets them to the current level.
    void Initialize(std::shared_ptr<Material> left, std::shared_ptr<Material> right);

    const BlinkCycle& cycle() const { return _cycle; }
    bool autoOffArmed() const { return _autooff; }

    void Awake() override;
    void FixedUpdate() override;

private:
    float Steer() const { return steerInput ? steerInput() : 0.0f; }
    void SetBoth(float value);
    void Notify(bool left, bool right, bool on);

    BlinkCycle _cycle;
    bool _left = false, _right = false;
    float _turnStart = 0.0f;
    bool _autooff = false;
    bool _phaseEventDone = true;  // nothing lit yet to announce going dark
    QVTools::CallbackArg _phaseCallback;
};
