#pragma once
#include "vehicle/PlayerInput.h"

// The gamepad: the named axes "ThrottleAxis", "BrakeAxis" (-1 released to 1 pressed) and
// "SteeringAxis" read raw, and the buttons "DirLeft", "DirRight" and "Horn". It has no widgets
// and no gear panel.
//
// A trigger that has never been moved may read 0 rather than its released -1 (pads report
// nothing until the first movement), which would mean half throttle: until an axis has once
// been more than 0.1 from 0 it counts as released.
class GamepadPlayerInput : public PlayerInput {
public:
    static constexpr float kTriggerWake = 0.1f;
    static constexpr float kSteerDeadZone = 0.2f;

    void Update() override;
    void BindCallbacks(QVTools::Callback dirleft, QVTools::Callback dirright, QVTools::CallbackArg horn) override {
        PlayerInput::BindCallbacks(std::move(dirleft), std::move(dirright), std::move(horn));
    }
    void GetInput(float& throttle, float& brake, float& steer, float& handbrake) override;

private:
    bool _throttle = false;  // the throttle axis has moved
    bool _brake = false;     // the brake axis has moved
};
