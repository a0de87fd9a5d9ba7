#pragma once
#include "platform/engine/Ref.h"
#include "vehicle/PlayerInput.h"

class Slider;

// The slider panel: a steering slider and one accelerator slider whose lower half brakes.
// A slider let go springs back to its centre.
class AxisPlayerInput : public PlayerInput {
public:
    Ref<Slider> Steering;     // 0..1, centre 0.5
    Ref<Slider> Accelerator;  // 0..1, centre 0.5: above drives, below brakes
    Ref<SceneObject> SteerObject;
    Ref<SceneObject> AccelObject;

    void Start() override;
    void Update() override;
    void OnEnable() override { PlayerInput::OnEnable(); }
    void OnDisable() override { PlayerInput::OnDisable(); }
    void GetInput(float& throttle, float& brake, float& steer, float& handbrake) override;

    void OnSteerPress(SceneObject& object, bool pressed);
    void OnAccelPress(SceneObject& object, bool pressed);

    bool steeringActive() const { return _steeringActive; }
    bool accelActive() const { return _accelActive; }

private:
    bool _steeringActive = false;
    bool _accelActive = false;
};
