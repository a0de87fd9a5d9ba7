/*
 * Adds ramped steering to the two pedals of the base class. Press callbacks set the held flags,
 * Update moves the steering value by them, and GetInput returns the current values without
 * changing them.
 */
#include "vehicle/ButtonPlayerInput.h"

#include "platform/engine/Time.h"
#include "platform/math/Mathf.h"

void ButtonPlayerInput::Start() {
    PedalPlayerInput::Start();
    RegisterPress(SteerLeftObject, [this](SceneObject& o, bool pressed) { OnSteerLeftPress(o, pressed); });
    RegisterPress(SteerRightObject, [this](SceneObject& o, bool pressed) { OnSteerRightPress(o, pressed); });
}

void ButtonPlayerInput::OnSteerLeftPress(SceneObject&, bool pressed) { _steerLeftActive = pressed; }
void ButtonPlayerInput::OnSteerRightPress(SceneObject&, bool pressed) { _steerRightActive = pressed; }

void ButtonPlayerInput::Update() {
    const float s = Sensitivity();
    const float dt = Time::deltaTime;
    // With a sensitivity of 2, full lock takes 0.5 s from the centre and the return 0.25 s.
    // Pressing the opposite button instead moves back through the centre at the slower held rate.
    if (_steerLeftActive)  // left wins when both are held
        _steerValue = Mathf::MoveTowards(_steerValue, -1.0f, s * dt);
    else if (_steerRightActive)
        _steerValue = Mathf::MoveTowards(_steerValue, 1.0f, s * dt);
    else
        _steerValue = Mathf::MoveTowards(_steerValue, 0.0f, 2.0f * s * dt);
    PedalPlayerInput::Update();
}

void ButtonPlayerInput::Show(bool show) {
    PedalPlayerInput::Show(show);
    if (!show) return;
    // Showing the panel starts it centred with no button held, so a press left over from before
    // cannot keep steering.
    _steerValue = 0.0f;
    _steerLeftActive = _steerRightActive = false;
}

void ButtonPlayerInput::GetInput(float& throttle, float& brake, float& steer, float& handbrake) {
    handbrake = 0.0f;
    brake = _brakeValue;
    steer = _steerValue;
    throttle = _accelValue;
}
