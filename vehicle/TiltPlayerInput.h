#pragma once
#include "vehicle/PlayerInput.h"

// The tilt panel: the device's sideways tilt steers (2 S times the acceleration's x, in units
// of gravity, clamped), two pedal buttons drive and brake.
class TiltPlayerInput : public PlayerInput {
public:
    Ref<SceneObject> AccelObject;
    Ref<SceneObject> BrakeObject;

    void Start() override;
    void Update() override;
    void Show(bool show) override;
    void GetInput(float& throttle, float& brake, float& steer, float& handbrake) override;

    void OnAccelPress(SceneObject& object, bool pressed);
    void OnBrakePress(SceneObject& object, bool pressed);

private:
    float _accelValue = 0.0f;
    float _brakeValue = 0.0f;
    bool _accelActive = false;
    bool _brakeActive = false;
};
