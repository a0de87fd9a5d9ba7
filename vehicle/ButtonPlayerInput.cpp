#include "vehicle/ButtonPlayerInput.h"

#include "platform/engine/Time.h"
#include "platform/math/Mathf.h"

void ButtonPlayerInput::Start() {
    PlayerInput::Start();
    RegisterPress(SteerLeftObject, [this](SceneObject& o, bool pressed) { OnSteerLeftPress(o, pressed); });
    RegisterPress(SteerRightObject, [this](SceneObject& o, bool pressed) { OnSteerRightPress(o, pressed); });
    RegisterPress(AccelObject, [this](SceneObject& o, bool pressed) { OnAccelPress(o, pressed); });
    RegisterPress(BrakeObject, [this](SceneObject& o, bool pressed) { OnBrakePress(o, pressed); });
}

void ButtonPlayerInput::OnSteerLeftPress(SceneObject&, bool pressed) { _steerLeftActive = pressed; }
void ButtonPlayerInput::OnSteerRightPress(SceneObject&, bool pressed) { _steerRightActive = pressed; }
void ButtonPlayerInput::OnAccelPress(SceneObject&, bool pressed) { _accelActive = pressed; }
void ButtonPlayerInput::OnBrakePress(SceneObject&, bool pressed) { _brakeActive = pressed; }

void ButtonPlayerInput::Update() {
    PlayerInput::Update();
    const float s = Sensitivity();
    const float dt = Time::deltaTime;
    if (_steerLeftActive)  // left wins when both are held
        _steerValue = Mathf::MoveTowards(_steerValue, -1.0f, s * dt);
    else if (_steerRightActive)
        _steerValue = Mathf::MoveTowards(_steerValue, 1.0f, s * dt);
    else
        _steerValue = Mathf::MoveTowards(_steerValue, 0.0f, 2.0f * s * dt);
    RampPedals(_accelValue, _brakeValue, _accelActive, _brakeActive, 4.0f, dt);
}

void ButtonPlayerInput::Show(bool show) {
    PlayerInput::Show(show);
    if (!show) return;
    _steerValue = _accelValue = _brakeValue = 0.0f;
    _steerLeftActive = _steerRightActive = _accelActive = _brakeActive = false;
}

void ButtonPlayerInput::GetInput(float& throttle, float& brake, float& steer, float& handbrake) {
    handbrake = 0.0f;
    brake = _brakeValue;
    steer = _steerValue;
    throttle = _accelValue;
}
