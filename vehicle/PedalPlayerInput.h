#pragma once
#include "vehicle/PlayerInput.h"

// The part the button, tilt and wheel panels share: accelerator and brake buttons whose values
// ramp while held (accelerator up at 2 per s and down at 4, brake up at 1.25 and down at the
// panel's release rate) and are cleared when the panel is shown.
class PedalPlayerInput : public PlayerInput {
public:
    Ref<SceneObject> AccelObject;
    Ref<SceneObject> BrakeObject;

    void Start() override;
    void Update() override;
    void Show(bool show) override;

    void OnAccelPress(SceneObject& object, bool pressed);
    void OnBrakePress(SceneObject& object, bool pressed);

protected:
    explicit PedalPlayerInput(float brakeReleaseRate) : _brakeReleaseRate(brakeReleaseRate) {}

    float _accelValue = 0.0f;
    float _brakeValue = 0.0f;
    bool _accelActive = false;
    bool _brakeActive = false;

private:
    float _brakeReleaseRate;
};
