/*
 * Turns the truck's state into sound. Awake finds the physics and controller components on the
 * same object and gives the physics a reference to this one; Start then builds the sources, each
 * on a child object of the truck. Update looks after brake noise, starter, engine stop and the
 * timed hiss, while PhysicsStep looks after gear sounds, the engine layers, the wheel layer's
 * sounds and the siren. Both steer loops through Follow, or through SetPlaying where only on and
 * off matter, and both do nothing without a CarPhysics.
 */
#include "vehicle/SoundController.h"

#include <algorithm>
#include <cmath>

#include "core/LocalPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "vehicle/AlarmBeacons.h"
#include "vehicle/CarController.h"
#include "vehicle/CarPhysics.h"

namespace {
constexpr float kFirstHissMin = 10.0f, kFirstHissMax = 30.0f;  // s after start-up
constexpr float kHissMin = 20.0f, kHissMax = 40.0f;            // s between idle hisses
constexpr float kBeeperMinSpeed = 0.1f;                        // m/s
}  // namespace

void SoundController::Awake() {
    _physics = GetComponent<CarPhysics>();
    _controller = GetComponent<CarController>();
    if (CarPhysics* p = _physics.get()) p->soundController = this;
}

// A child object per source lets each sound sit at its own place on the truck and move with it.
AudioSource* SoundController::MakeSource(const std::string& clip, Vector3 position, float volume, bool loop,
                                         float minDistance, float maxDistance) {
    SceneObject* o = SceneObject::Create(clip.empty() ? "Sound" : clip, &transform());
    o->transform().SetLocalPosition(position);
    auto* s = o->AddComponent<AudioSource>();
    // Off, so that a loop stays quiet until SetPlaying starts it.
    s->playOnAwake = false;
    s->SetClip(clip);
    s->volume = volume;
    s->loop = loop;
    s->spatialBlend = 1.0f;
    s->minDistance = minDistance;
    s->maxDistance = maxDistance;
    return s;
}

void SoundController::Start() {
    // Read once: the volumes below and Follow use this copy, so a later change of the player's
    // setting does not reach sources already made.
    _fx = LocalPlayer::Instance().SoundFxVolume;
    const Drivetrain* d = _physics ? &_physics->drivetrain : nullptr;
    const float fx = _fx;
    // Sources made with volume 0 get their level from Follow, which applies _fx itself. The others
    // carry fx in the volume given here, because nothing rescales them later.
    engineThrottleSource = MakeSource(engineThrottle, enginePosition, 0.0f, true, 1, 50);
    engineNoThrottleSource = MakeSource(engineNoThrottle, enginePosition, 0.0f, true, 1, 50);
    startEngineSource = MakeSource(startEngine, enginePosition, startEngineVolume * fx, true, 1, 50);
    startEngineSource->pitch = startEnginePitch;
    transmissionSource = MakeSource(transmission, enginePosition, 0.0f, true, 1, 30);
    brakeNoiseSource = MakeSource(brakeNoise, Vector3::zero, 0.0f, true, 1, 30);
    skidSource = MakeSource(skid, Vector3::zero, 0.0f, true, 1, 50);
    crashSource = MakeSource(crashHiSpeed, Vector3::zero, fx, false, 1, 50);
    scrapeSource = MakeSource(scrapeNoise, Vector3::zero, 0.0f, true, 1, 40);
    windSource = MakeSource(wind, Vector3::zero, 0.0f, true, 1, 30);
    rollingSource = MakeSource(rollingNoiseOffroad, Vector3::zero, 0.0f, true, 1, 40);
    ABSTriggerSource = MakeSource(ABSTrigger, Vector3::zero, ABSTriggerVolume * fx, false, 1, 30);
    shiftTriggerSource = MakeSource(shiftTrigger, enginePosition, shiftTriggerVolume * fx, false, 1, 30);
    reverseSource = MakeSource(reverse, reversePosition, fx, true, 3, 50);
    pressureSource = MakeSource(pressure, pressurePosition, fx, false, 1, 50);
    // A time above 0 arms the idle hiss in Update; until this line the default of -1 holds it off.
    pressureTime = Time::time + Random::Range(kFirstHissMin, kFirstHissMax);
    // Only a gearbox the player shifts himself can grind.
    if (d && !d->autoReverse) grindGearsSource = MakeSource(grindGears, enginePosition, fx * 0.75f, false, 1, 40);
    if (alarm) sirenSource = MakeSource(siren, Vector3::zero, fx * 0.65f, true, 1, 50);
    EngineStopSource = MakeSource(EngineStop, enginePosition, (startEngineVolume + 0.1f) * fx, false, 2, 50);
}

// A call while the hiss still sounds is dropped and not counted.
void SoundController::PlayHiss() {
    if (AudioSource* s = pressureSource.get(); s && !s->isPlaying()) {
        s->Play();
        ++_pressurePlays;
    }
}

void SoundController::PlayPressure() {
    PlayHiss();
    // Moved on even when PlayHiss found the source busy, so that an idle hiss does not follow
    // closely on this one.
    pressureTime = Time::time + Random::Range(kHissMin, kHissMax);
}

// Acts only when the source's state differs from the wanted one, so calling it every step does not
// restart a running loop.
void SoundController::SetPlaying(AudioSource* s, bool play) {
    if (!s) return;
    if (play && !s->isPlaying())
        s->Play();
    else if (!play && s->isPlaying())
        s->Stop();
}

void SoundController::PlayReverse(bool play) { SetPlaying(reverseSource.get(), play); }

void SoundController::Follow(const Ref<AudioSource>& source, float volume, float pitch) {
    AudioSource* s = source.get();
    if (!s) return;
    // Clamped before scaling, so a loud input cannot exceed the player's setting: 1.4 with _fx at
    // 0.5 gives 0.5, not 0.7.
    s->volume = Mathf::Clamp01(volume) * _fx;
    s->pitch = pitch;
    // At volume 0 the source is stopped instead of looping unheard; it starts again once the
    // volume rises.
    SetPlaying(s, s->volume > 0.0f);
}

void SoundController::Update() {
    CarPhysics* p = _physics.get();
    if (!p) return;
    const Drivetrain& d = p->drivetrain;
    const CarController* c = _controller.get();
    const float brake = c ? c->brake : 0.0f;

    float wheelSpeed = 0.0f;
    // The sign is dropped only after averaging, so wheels turning opposite ways cancel out.
    for (const Wheel& w : p->axles.wheels) wheelSpeed += w.angularVelocity;
    if (!p->axles.wheels.empty()) wheelSpeed /= static_cast<float>(p->axles.wheels.size());
    // Brake 0.5 at a mean wheel speed of 10 gives 0.5, and 0.1 after the default brakeNoiseVolume
    // of 0.2.
    Follow(brakeNoiseSource, Mathf::Clamp01(brake * std::fabs(wheelSpeed) * 0.1f) * brakeNoiseVolume, 1.0f);
    if (c && c->ABSTriggered)
        if (AudioSource* s = ABSTriggerSource.get()) s->PlayOneShot(s->clip);

    SetPlaying(startEngineSource.get(), d.startEngine && d.rpm < d.minRPM);
    if (d.rpm > d.minRPM) {
        // Arms the stop sound, which plays once when the engine falls below half of minRPM: with
        // minRPM at 600, under 300. The gap between the two limits keeps an engine wavering around
        // idle from setting it off, and an engine that has not yet run makes no stop sound.
        _playStopEngine = true;
    } else if (_playStopEngine && d.rpm < d.minRPM * 0.5f) {
        _playStopEngine = false;
        if (AudioSource* s = EngineStopSource.get()) s->Play();
    }
    if (pressureTime > 0.0f && Time::time > pressureTime) {
        // Drawn again before the engine check, so a stopped engine skips its turn instead of
        // hissing the moment it runs.
        pressureTime = Time::time + Random::Range(kHissMin, kHissMax);
        if (d.rpm > d.minRPM) PlayHiss();
    }
}

void SoundController::PhysicsStep(float) {
    CarPhysics* p = _physics.get();
    if (!p) return;
    Drivetrain& d = p->drivetrain;
    if (d.shiftTriggered) {
        // Cleared here so that one shift gives one click.
        d.shiftTriggered = false;
        if (AudioSource* s = shiftTriggerSource.get()) s->PlayOneShot(s->clip);
    }
    if (d.grindGears)
        if (AudioSource* s = grindGearsSource.get()) {  // without a grind sound the flag stays
            s->Play();
            d.grindGears = false;
        }
    // Standing in reverse is silent; velo must also pass the minimum speed.
    PlayReverse(d.gear == d.firstReverse && d.velo > kBeeperMinSpeed);

    // The engine: n is the engine speed as a share of its top (the shift point of an
    // automatic); a truck without either figure is silent rather than dividing by zero.
    const float top = d.automatic ? d.shiftUpRPM : d.maxRPM;
    const float n = top > 0.0f ? d.rpm / top : 0.0f;
    const float throttle = d.throttle;
    // The two engine layers cross-fade with the throttle. At n 0.8 and throttle 0.25, with the
    // default volumes, this one gets 0.8 * 0.75 * 0.35 = 0.21.
    Follow(engineNoThrottleSource, n * (1.0f - throttle) * engineNoThrottleVolume,
           n * engineNoThrottlePitchFactor + 0.5f);
    // The second term keeps a fifth of this layer audible with the throttle closed. For the same
    // figures the volume is 0.07 + 0.056 = 0.126 and the pitch 1.3.
    Follow(engineThrottleSource, n * throttle * engineThrottleVolume + n * engineThrottleVolume * 0.2f,
           n * engineThrottlePitchFactor + 0.5f);

    // The physical sounds of the wheel layer.
    const CarSounds& cs = p->sounds;
    Follow(skidSource, cs.skidVolume * skidVolume, cs.skidPitch);
    Follow(windSource, cs.windVolume * windVolume, cs.windPitch);
    Follow(rollingSource, cs.rollingVolume, cs.rollingPitch);
    Follow(scrapeSource, cs.scrapeVolume * scrapeNoiseVolume, 1.0f);
    const bool reversing = d.gear == d.firstReverse;
    Follow(transmissionSource, cs.transmissionVolume * (reversing ? transmissionVolumeReverse : transmissionVolume),
           cs.transmissionPitch * transmissionSourcePitch);
    // A changed count marks a new crash, so nothing has to be reset in the physics; several
    // crashes since the last step sound once.
    if (cs.crashCount != _lastCrash) {
        _lastCrash = cs.crashCount;
        if (AudioSource* s = crashSource.get()) {
            s->SetClip(cs.crashHighSpeed ? crashHiSpeed : crashLowSpeed);
            // _fx is left out because the crash source was made with it as its volume.
            s->PlayOneShot(s->clip, cs.crashVolume * (cs.crashHighSpeed ? crashHighVolume : crashLowVolume));
        }
    }

    const AlarmBeacons* a = alarm.get();
    // Without a light bar no siren source was made, and SetPlaying ignores the null.
    SetPlaying(sirenSource.get(), a && a->IsSirenActive());
}
