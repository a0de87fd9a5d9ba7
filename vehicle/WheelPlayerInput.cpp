#include "vehicle/WheelPlayerInput.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/ui/EventListener.h"
#include "platform/ui/UIEvents.h"
#include "platform/ui/Widget.h"

namespace {
constexpr float kCentreSqr = 0.01f;  // touches this close to the centre have no direction
}

void WheelPlayerInput::Start() {
    PlayerInput::Start();
    RegisterPress(AccelObject, [this](SceneObject& o, bool pressed) { OnAccelPress(o, pressed); });
    RegisterPress(BrakeObject, [this](SceneObject& o, bool pressed) { OnBrakePress(o, pressed); });
    RegisterPress(WheelObject, [this](SceneObject& o, bool pressed) { OnWheelPress(o, pressed); });
    if (SceneObject* wheel = WheelObject.get()) {
        EventListener::Get(*wheel)->onDrag.Add([this](SceneObject& o, Vector2 d) { OnWheelDrag(o, d); }, this);
        _wheelTransf = &wheel->transform();
        _wheelWidget = wheel->GetComponent<Widget>();
    }
}

void WheelPlayerInput::OnAccelPress(SceneObject&, bool pressed) { _accelActive = pressed; }
void WheelPlayerInput::OnBrakePress(SceneObject&, bool pressed) { _brakeActive = pressed; }

bool WheelPlayerInput::TouchVector(Vector3& v) const {
    const Transform* t = _wheelTransf.get();
    if (!t) return false;
    v = UIEvents::lastHitPoint() - t->position();
    v.z = 0.0f;
    return true;
}

void WheelPlayerInput::OnWheelPress(SceneObject&, bool pressed) {
    _wheelActive = pressed;
    Vector3 v;
    if (pressed && TouchVector(v) && v.sqrMagnitude() > kCentreSqr) _prevWheelAngle = Vector3::Angle(Vector3::up, v);
}

void WheelPlayerInput::OnWheelDrag(SceneObject&, Vector2) {
    Vector3 v;
    if (!TouchVector(v) || v.sqrMagnitude() <= kCentreSqr) return;
    const float a = Vector3::Angle(Vector3::up, v);
    float delta = (a - _prevWheelAngle) * Sensitivity();
    if (v.x > 0.0f) delta = -delta;  // right of the centre the angle from up grows clockwise
    _prevWheelAngle = a;
    _wheelAngle = Mathf::Clamp(_wheelAngle + delta, -MaxSteerAngle, MaxSteerAngle);
    TurnWidget();
}

void WheelPlayerInput::TurnWidget() {
    if (Transform* t = _wheelTransf.get()) t->SetLocalEulerAngles({0.0f, 0.0f, _wheelAngle});
}

void WheelPlayerInput::Update() {
    PlayerInput::Update();
    RampPedals(_accelValue, _brakeValue, _accelActive, _brakeActive, 2.0f, Time::deltaTime);
    if (!_wheelActive && _wheelAngle != 0.0f) {
        _wheelAngle = Mathf::MoveTowards(_wheelAngle, 0.0f, kReturnRate * Time::deltaTime);
        TurnWidget();
    }
}

void WheelPlayerInput::Show(bool show) {
    PlayerInput::Show(show);
    if (!show) return;
    _wheelAngle = _prevWheelAngle = 0.0f;
    _accelValue = _brakeValue = 0.0f;
    _accelActive = _brakeActive = false;
    TurnWidget();
}

void WheelPlayerInput::GetInput(float& throttle, float& brake, float& steer, float& handbrake) {
    handbrake = 0.0f;
    brake = _brakeValue;
    // A zero full lock would divide by zero: such a wheel does not steer.
    steer = MaxSteerAngle > 0.0f ? -_wheelAngle / MaxSteerAngle : 0.0f;
    throttle = _accelValue;
}
