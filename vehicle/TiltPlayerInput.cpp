#include "vehicle/TiltPlayerInput.h"

#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"

void TiltPlayerInput::Start() {
    PlayerInput::Start();
    RegisterPress(AccelObject, [this](SceneObject& o, bool pressed) { OnAccelPress(o, pressed); });
    RegisterPress(BrakeObject, [this](SceneObject& o, bool pressed) { OnBrakePress(o, pressed); });
}

void TiltPlayerInput::OnAccelPress(SceneObject&, bool pressed) { _accelActive = pressed; }
void TiltPlayerInput::OnBrakePress(SceneObject&, bool pressed) { _brakeActive = pressed; }

void TiltPlayerInput::Update() {
    PlayerInput::Update();
    RampPedals(_accelValue, _brakeValue, _accelActive, _brakeActive, 4.0f, Time::deltaTime);
}

void TiltPlayerInput::Show(bool show) {
    PlayerInput::Show(show);
    if (!show) return;
    _accelActive = _brakeActive = false;
    _accelValue = _brakeValue = 0.0f;
}

void TiltPlayerInput::GetInput(float& throttle, float& brake, float& steer, float& handbrake) {
    handbrake = 0.0f;
    brake = _brakeValue;
    throttle = _accelValue;
    steer = Mathf::Clamp(Sensitivity() * Input::acceleration().x * 2.0f, -1.0f, 1.0f);
}
