#pragma once
#include "platform/math/Vector2.h"
#include "vehicle/PlayerInput.h"

class Widget;

// The steering-wheel panel: the player turns a wheel widget round its centre with a finger (at
// the sensitivity S times the finger's turn), up to MaxSteerAngle either way; let go, it turns
// back to the centre at 270 degrees per second. Two pedal buttons drive and brake. The wheel
// widget's pivot is its centre.
class WheelPlayerInput : public PlayerInput {
public:
    Ref<SceneObject> WheelObject;
    Ref<SceneObject> AccelObject;
    Ref<SceneObject> BrakeObject;
    float MaxSteerAngle = 500.0f;  // degrees

    static constexpr float kReturnRate = 270.0f;  // degrees per second

    void Start() override;
    void Update() override;
    void Show(bool show) override;
    void GetInput(float& throttle, float& brake, float& steer, float& handbrake) override;

    void OnAccelPress(SceneObject& object, bool pressed);
    void OnBrakePress(SceneObject& object, bool pressed);
    void OnWheelPress(SceneObject& object, bool pressed);
    void OnWheelDrag(SceneObject& object, Vector2 delta);

    // The wheel's turn in degrees, counter-clockwise positive.
    float wheelAngle() const { return _wheelAngle; }

private:
    // From the wheel's centre to the last touch's point; false when the wheel is missing.
    bool TouchVector(Vector3& v) const;
    void TurnWidget();

    float _wheelAngle = 0.0f;
    float _prevWheelAngle = 0.0f;
    bool _wheelActive = false;
    bool _accelActive = false;
    bool _brakeActive = false;
    float _accelValue = 0.0f;
    float _brakeValue = 0.0f;
    Ref<Transform> _wheelTransf;
    Ref<Widget> _wheelWidget;
};
