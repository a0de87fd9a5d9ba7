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

// The direction of v in degrees clockwise from up, -180 to 180. Measured with its sign, so a
// finger crossing the bottom of the wheel turns it as much as anywhere else (the unsigned angle
// from up folds there and loses, or turns back, that step).
float Direction(Vector3 v) { return Mathf::Atan2(v.x, v.y) * Mathf::Rad2Deg; }
}  // namespace

void WheelPlayerInput::Start() {
    PedalPlayerInput::Start();
    RegisterPress(WheelObject, [this](SceneObject& o, bool pressed) { OnWheelPress(o, pressed); });
    if (SceneObject* wheel = WheelObject.get()) {
        EventListener::Get(*wheel)->onDrag.Add([this](SceneObject& o, Vector2 d) { OnWheelDrag(o, d); }, this);
        _wheelTransf = &wheel->transform();
        _wheelWidget = wheel->GetComponent<Widget>();
    }
}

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
    if (pressed && TouchVector(v) && v.sqrMagnitude() > kCentreSqr) _prevWheelAngle = Direction(v);
}

void WheelPlayerInput::OnWheelDrag(SceneObject&, Vector2) {
    Vector3 v;
    if (!TouchVector(v) || v.sqrMagnitude() <= kCentreSqr) return;
    const float a = Direction(v);
    // Counter-clockwise is positive for the wheel; a clockwise drag steers right.
    const float delta = -Mathf::DeltaAngle(_prevWheelAngle, a) * Sensitivity();
    _prevWheelAngle = a;
    _wheelAngle = Mathf::Clamp(_wheelAngle + delta, -MaxSteerAngle, MaxSteerAngle);
    TurnWidget();
}

void WheelPlayerInput::TurnWidget() {
    if (Transform* t = _wheelTransf.get()) t->SetLocalEulerAngles({0.0f, 0.0f, _wheelAngle});
}

void WheelPlayerInput::Update() {
    PedalPlayerInput::Update();
    if (!_wheelActive && _wheelAngle != 0.0f) {
        _wheelAngle = Mathf::MoveTowards(_wheelAngle, 0.0f, kReturnRate * Time::deltaTime);
        TurnWidget();
    }
}

void WheelPlayerInput::Show(bool show) {
    PedalPlayerInput::Show(show);
    if (!show) return;
    _wheelAngle = _prevWheelAngle = 0.0f;
    TurnWidget();
}

void WheelPlayerInput::GetInput(float& throttle, float& brake, float& steer, float& handbrake) {
    handbrake = 0.0f;
    brake = _brakeValue;
    // A zero full lock would divide by zero: such a wheel does not steer.
    steer = MaxSteerAngle > 0.0f ? -_wheelAngle / MaxSteerAngle : 0.0f;
    throttle = _accelValue;
}
