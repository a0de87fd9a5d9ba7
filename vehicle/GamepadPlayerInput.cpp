/*
 * Polls the pad: Update forwards button edges to the bound actions, and GetInput reads the axes
 * afresh, remembering just whether a trigger has woken.
 */
#include "vehicle/GamepadPlayerInput.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/math/Mathf.h"

namespace {
// A pedal axis (-1 released, 1 pressed) as 0..1, 0 until it has once moved.
float Pedal(const char* axis, bool& moved) {
    const float t = Input::GetAxisRaw(axis);
    if (std::fabs(t) > GamepadPlayerInput::kTriggerWake) moved = true;
    // Rest at -1 gives 0 and 0.2 gives 0.6; moved stays set, so a trigger passing through 0 later
    // reads 0.5.
    return moved ? Mathf::Clamp01((t + 1.0f) / 2.0f) : 0.0f;
}
}  // namespace

void GamepadPlayerInput::Update() {
    PlayerInput::Update();
    if (Input::GetButtonDown("DirLeft") && _DirLeftAction) _DirLeftAction();
    if (Input::GetButtonDown("DirRight") && _DirRightAction) _DirRightAction();
    if (_HornAction) {
        if (Input::GetButtonDown("Horn")) _HornAction(QVObject(true));
        if (Input::GetButtonUp("Horn")) _HornAction(QVObject(false));
    }
}

void GamepadPlayerInput::GetInput(float& throttle, float& brake, float& steer, float& handbrake) {
    handbrake = 0.0f;
    throttle = Pedal("ThrottleAxis", _throttle);
    brake = Pedal("BrakeAxis", _brake);
    const float s = Input::GetAxisRaw("SteeringAxis");
    // Values past the dead zone are not rescaled, so steering sets in at 0.2.
    steer = std::fabs(s) < kSteerDeadZone ? 0.0f : s;
}
