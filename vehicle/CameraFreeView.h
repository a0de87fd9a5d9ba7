#pragma once
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "vehicle/LookArea.h"
#include "vehicle/TruckReadings.h"

class Transform;
class TweenTransform;

// The first-person view at the driver's eye point: glances into turns with the steering, looks
// around by touch or gamepad, leans out of the cab along its transform tween (from the tween's
// start point to its end point) as the look turns from -60 to -160 degrees, and with
// AutoRotateBack returns to the rest view 2 s after the last look. Runs after every frame, on
// the main camera parented to the truck.
class CameraFreeView : public Behaviour {
public:
    float sensitivityH = 5.0f, sensitivityV = 5.0f;  // gamepad degrees per unit of axis
    float dampingH = 4.0f, dampingV = 4.0f;
    float minV = -30.0f, maxV = 50.0f;
    float minH = -180.0f, maxH = 180.0f;
    bool AutoRotateBack = false;
    float FOV = 60.0f;
    float LookTurnDegrees = 10.0f;
    // Whether the game is played with a gamepad (the in-game controller tells); none: no.
    std::function<bool()> IsGamepad;

    // The eye point; with two children or more, they are the lean-out's start and end points.
    void Target(Transform* point);
    void Controller(SteerInputSource steer) { _steer = std::move(steer); }
    void Reset();
    void SetLocalEulerAngles(Vector3 angles);
    static float ClampAngle(float a, float min, float max);

    float yaw() const { return m_rotH; }
    float pitch() const { return m_rotV; }
    bool outside() const { return _outside; }
    float leanSample() const { return _sample; }
    float restYaw() const { return _restRotationY; }

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Step(float dt);
    void EaseTowards(float pitch, float yaw, float dt);

    float m_rotH = 0.0f, m_rotV = 0.0f;
    float _LookTime = 0.0f;
    int _fingerId = -1;
    Ref<Transform> _target;
    SteerInputSource _steer;
    float _restRotationX = 0.0f, _restRotationY = 0.0f;
    float _defaultRotationX = 0.0f, _defaultRotationY = 0.0f;
    Ref<TweenTransform> _tt;
    float _sample = 0.0f;
    bool _outside = false;
    float _sensitivity = LookArea::kDefaultHalfTurnPixels;
    Vector2 _lastTouchPos;
};
