/*
 * Carries the driver's inputs from the frame rate to the physics rate. Update stores them in the
 * Input fields, already swapped for reversing and limited in top gear; PhysicsStep ramps them into
 * throttle, brake and steering. The assistance methods must follow the ramps, because they work on
 * the ramped values, and the final clamps and the hand-over come last. Without a CarPhysics both
 * do nothing.
 */
#include "vehicle/CarController.h"

#include <cmath>
#include <limits>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/CarPhysics.h"
#include "vehicle/SoundController.h"

namespace {
constexpr float kRestSpeed = 0.5f;         // m/s: slower counts as standing
constexpr float kStopLatchTime = 1.0f;     // s at rest before the pedals choose the direction
constexpr float kRevLimiterBand = 200.0f;  // rpm below the top where the top gear eases off
constexpr float kSlipDeadZone = 0.1f;      // m/s of rear slip taken as none
constexpr float kEspDeadZone = 0.1f;       // radians of drift left alone
constexpr float kEspMinSpeed = 1.0f;       // m/s

// How far a ramp that takes `seconds` for its whole range moves in dt. A zero or negative
// time jumps at once; a zero step moves nothing (never 0 / 0).
float RampStep(float dt, float seconds) {
    if (dt <= 0.0f) return 0.0f;
    if (!(seconds > 0.0f)) return std::numeric_limits<float>::infinity();
    return dt / seconds;
}
}  // namespace

void CarController::Awake() {
    _physics = GetComponent<CarPhysics>();
    sound = GetComponent<SoundController>();
    myTransform = &transform();
    if (CarPhysics* p = _physics.get()) {
        p->controller = this;
        _engineInertia = p->drivetrain.engineInertia;
    }
}

Rigidbody* CarController::body() const { return _physics ? _physics->body() : nullptr; }
// This and the accessors below point into the linked CarPhysics, or are null without one; callers
// do not own the result.
Drivetrain* CarController::drivetrain() const { return _physics ? &_physics->drivetrain : nullptr; }
CarDynamics* CarController::cardynamics() const { return _physics ? &_physics->cardynamics : nullptr; }
Axles* CarController::axles() const { return _physics ? &_physics->axles : nullptr; }
std::vector<Wheel>* CarController::allWheels() const { return _physics ? &_physics->axles.wheels : nullptr; }

void CarController::Update() {
    Drivetrain* d = drivetrain();
    if (!d) return;
    int targetGear = d->gear;
    // GetInput must write both pedals each frame: AutoReverse swaps and the limiter scales these
    // same fields, so leftovers would be swapped back or scaled twice.
    GetInput(throttleInput, brakeInput, steerInput, handbrakeInput, clutchInput, startEngineInput, targetGear);
    if (!d->changingGear && targetGear != d->gear) d->Shift(targetGear);

    const float now = Time::time;
    if (d->automatic && d->autoReverse)
        AutoReverse(*d, now);
    else
        reverse = false;
    BrakeAir(*d, now);

    // With maxRPM 2500, 2400 rpm leaves half the throttle; from 2500 up none is left.
    if (AutoLimitThrottle && d->gear == static_cast<int>(d->gearRatios.size()) - 1 &&
        d->rpm + kRevLimiterBand > d->maxRPM)
        throttleInput *= Mathf::Clamp01((d->maxRPM - d->rpm) / kRevLimiterBand);
    brakeKey = brakeInput > 0.0f;
    accelKey = throttleInput > 0.0f;
}

void CarController::AutoReverse(Drivetrain& d, float now) {
    reverse = d.gear == d.firstReverse;
    if (velo > kRestSpeed) {
        _stopTime = 0.0f;
        _stopped = false;
        if (d.gear == d.neutral) reverse = cardynamics()->forwardVelo < -kRestSpeed;
    } else {
        if (_stopTime == 0.0f) _stopTime = now;
        // A driver who brakes to a halt at 10 s and holds the pedal stays braked until after 11 s,
        // and only then gets reverse; letting go of both pedals sets the latch at once.
        if (!_stopped)
            _stopped = (throttleInput <= 0.0f && brakeInput <= 0.0f) || now - _stopTime > kStopLatchTime;
        if (_stopped) {
            if (brakeInput > 0.0f) {
                reverse = true;
                if (d.gear != d.firstReverse) d.Shift(d.firstReverse);
            }
            if (throttleInput > 0.0f) {
                reverse = false;
                if (d.gear != d.first) d.Shift(d.first);
            }
        }
    }
    // Must come after the pedals were read above and before BrakeAir, so that the air and the
    // pedal flags see the real brake.
    if (reverse) std::swap(throttleInput, brakeInput);
}

void CarController::BrakeAir(Drivetrain& d, float now) {
    if (brakeInput > 0.0f) {
        if (_brakeTime < 0.0f) _brakeTime = now;
        d.engineInertia = kBrakingEngineInertia;
        return;
    }
    // A braking that began at time 0 counts too: -1 alone means none.
    if (_brakeTime >= 0.0f && now - _brakeTime > kBrakeAirDelay) {
        _brakeTime = -1.0f;
        if (SoundController* s = sound.get()) s->PlayPressure();
    }
    d.engineInertia = _engineInertia;
}

void CarController::PhysicsStep(float dt) {
    Drivetrain* d = drivetrain();
    CarDynamics* dyn = cardynamics();
    if (!d || !dyn) return;
    // Full again each step, since the controls below may lower it.
    maxThrottle = 1.0f;
    oldSteering = steering;
    velo = dyn->velo;
    veloKmh = velo * 3.6f;
    const bool onGround = d->OnGround();

    const float rearSlip = std::fabs(dyn->rearSlipVelo) < kSlipDeadZone ? 0.0f : dyn->rearSlipVelo;
    counterSteering = rearSlip != 0.0f && steering != 0.0f && (rearSlip > 0.0f) == (steering > 0.0f);

    SmoothInputs(*d, dt);
    const float ratio = d->GearRatio(d->gear);
    SteeringAssistance(ratio, dt);
    TractionControl(*d, ratio, onGround);
    StabilityControl(*d, ratio, onGround);
    AntiLock(onGround);

    // The limiter overrides the ramp both ways: cut to 0 when triggered, straight to the pedal
    // when released. Otherwise idlethrottle is the floor, and the cap depends on the gear's
    // direction.
    if (d->revLimiterTriggered)
        throttle = 0.0f;
    else if (d->revLimiterReleased)
        throttle = throttleInput;
    else
        throttle = Mathf::Clamp(throttle, d->idlethrottle, ratio > 0.0f ? maxThrottle : maxThrottleInReverse);
    brake = Mathf::Clamp01(brake);
    steering = Mathf::Clamp(steering, -1.0f, 1.0f);
    deltaSteering = steering - oldSteering;

    // Keeps the common brake from undoing the releases AntiLock made wheel by wheel.
    const bool antiLockHolds = ABS && veloKmh > ABSMinVelocity && brakeInput > 0.0f;
    for (Wheel& w : _physics->axles.wheels) {
        if (!antiLockHolds) w.brake = brake;
        w.handbrake = handbrakeInput;
        w.steering = steering;
        w.deltaSteering = deltaSteering;
    }
    d->throttle = throttle;
    // Clutch pedal 0.3 gives position 0.7. An automatic clutch is left alone unless the
    // drivetrain's clutchInput is set.
    if (d->clutchInput || !d->autoClutch) d->clutch.position = 1.0f - clutchInput;
    d->startEngine = startEngineInput;
    d->handbrakeInput = handbrakeInput;
}

void CarController::SmoothInputs(const Drivetrain& d, float dt) {
    const bool autoShifting = d.automatic && d.changingGear;
    if (!smoothInput) {
        throttle = autoShifting ? 0.0f : throttleInput;
        brake = brakeInput;
        steering = steerInput;
        return;
    }
    if (autoShifting)
        throttle = Mathf::MoveTowards(throttle, 0.0f, RampStep(dt, throttleReleaseTime));
    else
        throttle = Mathf::MoveTowards(throttle, throttleInput,
                                      RampStep(dt, throttleInput > throttle ? throttleTime : throttleReleaseTime));
    // A ramp time is for a change of 1: at 0.1 s and dt 0.02 the pedal moves 0.2 a step.
    brake = Mathf::MoveTowards(brake, brakeInput, RampStep(dt, brakeInput > brake ? brakesTime : brakesReleaseTime));

    const bool centring = steerInput == 0.0f;
    // Slower with speed: steerTime 0.1 and veloSteerTime 0.05 take 0.1 s from centre to full lock
    // at rest but 1.1 s at 20 m/s.
    const float seconds = centring ? steerReleaseTime + veloSteerReleaseTime * velo : steerTime + veloSteerTime * velo;
    float step = RampStep(dt, seconds);
    if (counterSteering) step *= steerCorrectionFactor * std::fabs(std::fabs(steering) - std::fabs(steerInput)) + 1.0f;
    steering = Mathf::MoveTowards(steering, steerInput, step);
}

void CarController::SteeringAssistance(float ratio, float dt) {
    const std::vector<Wheel>& wheels = _physics->axles.wheels;
    if (!steerAssistance || ratio <= 0.0f || veloKmh <= SteerAssistanceMinVelocity ||
        (counterSteering && steerInput != 0.0f) || wheels.empty()) {
        maxSteer = 1.0f;
        steerTimer = 0.0f;
        return;
    }
    float m = 0.0f;
    for (const Wheel& w : wheels) m += w.lateralSlip;
    m /= static_cast<float>(wheels.size());
    // Mean sideways slip 0.3 leaves 0.7 of the steering; slip above 1 makes it negative, which
    // steers against the slip's sign below.
    maxSteer = Mathf::Clamp(1.0f - std::fabs(m), -1.0f, 1.0f);
    if (steerTimer <= 1.0f) {
        steerTimer += dt;
        maxSteer = (1.0f - steerTimer) + steerTimer * maxSteer;  // faded in over the first second
    }
    const float before = steering;
    steering = maxSteer > 0.0f ? Mathf::Clamp(steering, -maxSteer, maxSteer) : Mathf::Sign(m) * maxSteer * 0.5f;
    steeringVelo = steering - before;
    // Takes back part of the jump just made: with scalar 1 and dt 0.02, a cut from 1 to 0.7 gives
    // back 0.24 and ends at 0.94, so the limit bites over several steps.
    steering += steeringVelo * (-40.0f * _physics->cardynamics.fixedTimeStepScalar) * dt;
}

void CarController::TractionControl(const Drivetrain& d, float ratio, bool onGround) {
    TCSTriggered = false;
    if (!TCS || ratio <= 0.0f || d.clutchPosition() < 0.9f || !onGround || throttle <= d.idlethrottle ||
        veloKmh <= TCSMinVelocity)
        return;
    float s = 0.0f;
    for (int i : _physics->poweredWheels()) {
        const Wheel& w = _physics->axles.wheels.at(static_cast<std::size_t>(i));
        s = std::max(s, std::max(w.longitudinalSlip, 1.5f * std::fabs(w.lateralSlip)));
    }
    const float x = externalTCSThreshold + s * (1.0f - TCSAllowedSlip);
    if (x < 1.0f) return;
    // An x of 1.05 would allow 0.95, too slight a cut, so the cap returns to 1; 1.4 allows 0.6,
    // and from 2 up nothing.
    maxThrottle = Mathf::Clamp(2.0f - x, 0.0f, 1.0f);
    if (maxThrottle <= 0.9f)
        TCSTriggered = true;
    else
        maxThrottle = 1.0f;
}

void CarController::StabilityControl(const Drivetrain& d, float ratio, bool onGround) {
    ESPTriggered = false;
    if (!ESP || ratio <= 0.0f || !onGround || veloKmh <= ESPMinVelocity || velo <= kEspMinSpeed) return;
    const Rigidbody* rb = body();
    Axles& set = _physics->axles;
    if (!rb || set.axles.empty()) return;
    const Vector3 up = rb->rotation() * Vector3::up;
    const Vector3 forward = rb->rotation() * Vector3::forward;
    const Vector3 v = rb->velocity();
    const Vector3 flat = v - up * Vector3::Dot(v, up);
    if (flat.sqrMagnitude() <= 0.0f) return;  // moving straight up or down: no heading to hold
    // Angle from the nose to the direction of travel in the truck's own plane, positive to the
    // right. The clamp keeps rounding from taking asin out of its range.
    const float a = std::asin(Mathf::Clamp(Vector3::Dot(Vector3::Cross(forward, flat.normalized()), up), -1.0f, 1.0f));
    if (std::fabs(a) <= kEspDeadZone) return;
    Wheel& w = a > 0.0f ? set.right(set.frontAxle()) : set.left(set.frontAxle());
    w.brake = Mathf::Clamp01(brake + std::fabs(a) * ESPStrength);
    // Strength 2 and a drift of 0.2 rad take 0.4 off the cap, on top of a traction control cut,
    // but never below idle.
    maxThrottle = std::max(maxThrottle - ESPStrength * std::fabs(a), d.idlethrottle);
    ESPTriggered = true;
}

void CarController::AntiLock(bool onGround) {
    ABSTriggered = false;
    if (!ABS || brake <= 0.0f || veloKmh <= ABSMinVelocity || !onGround) return;
    for (Wheel& w : _physics->axles.wheels) {
        // With an allowed slip of 0.2, slip -1.2 gives -0.96 and stays braked; -1.3 gives -1.04
        // and lets the wheel roll.
        ABSTriggered = w.longitudinalSlip * (1.0f - ABSAllowedSlip) <= -1.0f;
        w.brake = ABSTriggered ? 0.0f : brake;
    }
}
