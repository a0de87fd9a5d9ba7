#pragma once
#include "vehicle/PedalPlayerInput.h"

// The button panel: steer left, steer right, accelerator and brake buttons, each ramping its
// value while held. Steering runs at the player's sensitivity S per second and back to the
// centre at 2 S.
class ButtonPlayerInput : public PedalPlayerInput {
public:
    ButtonPlayerInput() : PedalPlayerInput(4.0f) {}

    Ref<SceneObject> SteerLeftObject;
    Ref<SceneObject> SteerRightObject;

    void Start() override;
    void Update() override;
    void Show(bool show) override;
    void GetInput(float& throttle, float& brake, float& steer, float& handbrake) override;

    void OnSteerLeftPress(SceneObject& object, bool pressed);
    void OnSteerRightPress(SceneObject& object, bool pressed);

private:
    float _steerValue = 0.0f;
    bool _steerLeftActive = false;
    bool _steerRightActive = false;
};
