#pragma once
#include "platform/math/Vector2.h"
#include "vehicle/PedalPlayerInput.h"

class Widget;

// The steering-wheel panel: the player turns a wheel widget round its centre with a finger (at
// the sensitivity S times the finger's turn), up to MaxSteerAngle either way; let go, it turns
// back to the centre at 270 degrees per second. Two pedal buttons drive and brake. The wheel
// widget's pivot is its centre.
class WheelPlayerInput : public PedalPlayerInput {
public:
    WheelPlayerInput() : PedalPlayerInput(2.0f) {}

    Ref<SceneObject> WheelObject;
    float MaxSteerAngle = 500.0f;  // degrees

    static constexpr float kReturnRate = 270.0f;  // degrees per second

    void Start() override;
    void Update() override;
    void Show(bool show) override;
    void GetInput(float& throttle, float& brake, float& steer, float& handbrake) override;

    void OnWheelPress(SceneObject& object, bool pressed);
    void OnWheelDrag(SceneObject& object, Vector2 delta);

    // The wheel's turn in degrees, counter-clockwise positive.
    float wheelAngle() const { return _wheelAngle; }

private:
    // From the wheel's centre to the last touch's point; false when the wheel is missing.
    bool TouchVector(Vector3& v) const;
    void TurnWidget();

    float _wheelAngle = 0.0f;
    float _prevWheelAngle = 0.0f;  // the touch's direction at the last event, degrees clockwise from up
    bool _wheelActive = false;
    Ref<Transform> _wheelTransf;
    Ref<Widget> _wheelWidget;
};
