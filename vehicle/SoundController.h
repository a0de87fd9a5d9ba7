#pragma once
#include <string>

#include "platform/engine/Ref.h"
#include "platform/math/Vector3.h"
#include "vehicle/CarPhysicsStage.h"

class AlarmBeacons;
class AudioSource;
class CarController;
class CarPhysics;

// The truck's sounds: engine (throttle and idle layers following the engine speed), starter
// and engine stop, shift clicks and the grind of a missed gear, the brake-air hiss (after a
// braking, see CarController, and now and then at idle), the reverse beeper, brake noise, the
// anti-lock click, the siren of a fitted light bar, and the physical sounds of CarPhysics
// (rolling, skid, crash, scrape, wind, transmission). Every volume is scaled by the player's
// sound-effect volume. It runs last in the truck's physics step.
//
// Clips are named (AudioClip registry); an empty name, or a name not registered, stays silent.
class SoundController : public CarPhysicsStage {
public:
    std::string engineThrottle, engineNoThrottle, startEngine, transmission, brakeNoise, skid, crashHiSpeed,
        crashLowSpeed, scrapeNoise, ABSTrigger, shiftTrigger, wind, rollingNoiseGrass, rollingNoiseSand,
        rollingNoiseOffroad, reverse, pressure, grindGears, siren, EngineStop;
    Vector3 enginePosition;    // local to the truck
    Vector3 reversePosition;
    Vector3 pressurePosition;

    float engineThrottleVolume = 0.35f;
    float engineNoThrottleVolume = 0.35f;
    float engineThrottlePitchFactor = 1.0f;
    float engineNoThrottlePitchFactor = 1.0f;
    float startEngineVolume = 1.0f;
    float startEnginePitch = 1.0f;
    float transmissionVolume = 0.5f;
    float transmissionVolumeReverse = 0.5f;
    float transmissionSourcePitch = 1.0f;
    float brakeNoiseVolume = 0.2f;
    float skidVolume = 1.0f;
    float crashHighVolume = 0.75f;
    float crashLowVolume = 0.7f;
    float scrapeNoiseVolume = 1.0f;
    float ABSTriggerVolume = 0.2f;
    float shiftTriggerVolume = 1.0f;
    float windVolume = 1.0f;

    // The fitted light bar; set by the truck before the first frame.
    Ref<AlarmBeacons> alarm;
    float pressureTime = -1.0f;  // game time of the next idle hiss; -1 none

    // The sources, made on the first frame (none for a clip not made: the grind without a
    // manual gearbox, the siren without a light bar).
    Ref<AudioSource> engineThrottleSource, engineNoThrottleSource, startEngineSource, transmissionSource,
        brakeNoiseSource, skidSource, crashSource, scrapeSource, ABSTriggerSource, shiftTriggerSource, windSource,
        rollingSource, reverseSource, pressureSource, grindGearsSource, sirenSource, EngineStopSource;

    // Plays the brake-air hiss unless it is playing; the next idle hiss comes 20 to 40 s later.
    void PlayPressure();
    // Starts the reverse beeper if it is not playing, or stops it.
    void PlayReverse(bool play);

    void Awake() override;
    void Start() override;
    void Update() override;
    void PhysicsStep(float dt) override;

    // The player's sound-effect volume, as the sources were made with.
    float fx() const { return _fx; }
    // Times the hiss has been started (after brakes and at idle).
    int pressurePlays() const { return _pressurePlays; }

private:
    AudioSource* MakeSource(const std::string& clip, Vector3 position, float volume, bool loop, float minDistance,
                            float maxDistance);
    void PlayHiss();
    void Follow(const Ref<AudioSource>& source, float volume, float pitch);
    // Starts or stops the source to match `play`; none is left alone.
    static void SetPlaying(AudioSource* s, bool play);

    Ref<CarPhysics> _physics;
    Ref<CarController> _controller;
    bool _playStopEngine = false;  // armed once the engine has run above its idle speed
    int _lastCrash = 0;
    int _pressurePlays = 0;
    float _fx = 1.0f;
};
