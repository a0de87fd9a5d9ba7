#pragma once
#include "vehicle/PedalPlayerInput.h"

// The tilt panel: the device's sideways tilt steers (2 S times the acceleration's x, in units
// of gravity, clamped), two pedal buttons drive and brake.
class TiltPlayerInput : public PedalPlayerInput {
public:
    TiltPlayerInput() : PedalPlayerInput(4.0f) {}

    void GetInput(float& throttle, float& brake, float& steer, float& handbrake) override;
};
