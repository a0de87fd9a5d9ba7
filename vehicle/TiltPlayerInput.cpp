/*
 * Steers by the device's sideways tilt, passes on the inherited pedal values as throttle and
 * brake, and leaves the handbrake released.
 */
#include "vehicle/TiltPlayerInput.h"

#include "platform/input/Input.h"
#include "platform/math/Mathf.h"

void TiltPlayerInput::GetInput(float& throttle, float& brake, float& steer, float& handbrake) {
    handbrake = 0.0f;
    brake = _brakeValue;
    throttle = _accelValue;
    steer = Mathf::Clamp(Sensitivity() * Input::acceleration().x * 2.0f, -1.0f, 1.0f);
}
