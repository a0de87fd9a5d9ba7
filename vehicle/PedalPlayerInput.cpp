/*
 * Splits the pedals into flags and values: press events set the flags, and Update moves the values
 * towards 1 or 0 by frame time, so the ramp does not depend on the frame rate.
 */
#include "vehicle/PedalPlayerInput.h"

#include "platform/engine/Time.h"
#include "platform/math/Mathf.h"

void PedalPlayerInput::Start() {
    PlayerInput::Start();
    RegisterPress(AccelObject, [this](SceneObject& o, bool pressed) { OnAccelPress(o, pressed); });
    RegisterPress(BrakeObject, [this](SceneObject& o, bool pressed) { OnBrakePress(o, pressed); });
}

void PedalPlayerInput::OnAccelPress(SceneObject&, bool pressed) { _accelActive = pressed; }
void PedalPlayerInput::OnBrakePress(SceneObject&, bool pressed) { _brakeActive = pressed; }

void PedalPlayerInput::Update() {
    PlayerInput::Update();
    const float dt = Time::deltaTime;
    // A held accelerator reaches 1 from 0 in 0.5 s and falls back in 0.25 s.
    _accelValue = Mathf::MoveTowards(_accelValue, _accelActive ? 1.0f : 0.0f, (_accelActive ? 2.0f : 4.0f) * dt);
    _brakeValue = Mathf::MoveTowards(_brakeValue, _brakeActive ? 1.0f : 0.0f,
                                     (_brakeActive ? 1.25f : _brakeReleaseRate) * dt);
}

void PedalPlayerInput::Show(bool show) {
    PlayerInput::Show(show);
    if (!show) return;
    // Clears a press whose release did not arrive while the panel was hidden.
    _accelValue = _brakeValue = 0.0f;
    _accelActive = _brakeActive = false;
}
