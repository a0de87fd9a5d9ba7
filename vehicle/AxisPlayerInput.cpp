/*
 * Turns two sliders into steering, throttle and brake. Press callbacks record which slider is
 * held, Update springs the others back to 0.5, and GetInput reads the slider positions on demand.
 */
#include "vehicle/AxisPlayerInput.h"

#include <cmath>

#include "platform/engine/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Slider.h"

namespace {
constexpr float kDeadZone = 0.1f;
constexpr float kSteerReturn = 2.0f;  // slider units per second back to the centre
constexpr float kAccelReturn = 4.0f;

// The slider's value as -1..1 about its centre, with the dead zone.
float Centred(const Ref<Slider>& slider) {
    const Slider* s = slider.get();
    if (!s) return 0.0f;
    // A slider at 0.75 gives 0.5; one at 0.54 gives 0.08, which is inside the dead zone and
    // becomes 0. Values outside it are not rescaled, so the output steps from 0 to about 0.1 at
    // its edge.
    const float v = Mathf::Lerp(-1.0f, 1.0f, s->value());
    return std::fabs(v) < kDeadZone ? 0.0f : v;
}

// MoveTowards stops at 0.5 without overshooting. From an end, steering takes 0.25 s and the
// accelerator 0.125 s.
void Spring(const Ref<Slider>& slider, float rate) {
    if (Slider* s = slider.get()) s->SetValue(Mathf::MoveTowards(s->value(), 0.5f, rate * Time::deltaTime));
}
}  // namespace

void AxisPlayerInput::Start() {
    PlayerInput::Start();
    RegisterPress(SteerObject, [this](SceneObject& o, bool pressed) { OnSteerPress(o, pressed); });
    RegisterPress(AccelObject, [this](SceneObject& o, bool pressed) { OnAccelPress(o, pressed); });
}

void AxisPlayerInput::OnSteerPress(SceneObject&, bool pressed) { _steeringActive = pressed; }
void AxisPlayerInput::OnAccelPress(SceneObject&, bool pressed) { _accelActive = pressed; }

void AxisPlayerInput::Update() {
    PlayerInput::Update();
    if (!_steeringActive) Spring(Steering, kSteerReturn);
    if (!_accelActive) Spring(Accelerator, kAccelReturn);
}

void AxisPlayerInput::GetInput(float& throttle, float& brake, float& steer, float& handbrake) {
    handbrake = 0.0f;
    steer = Centred(Steering);
    const float a = Centred(Accelerator);
    throttle = a;  // below the centre negative: the drivetrain clamps it
    brake = a < 0.0f ? -a : 0.0f;
}
