#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class Animator;
class AudioSource;
class Material;
class SceneObject;

// Rain on the truck's windscreen: two layers of drops in the overlay's material fill up while it
// rains (one second per layer) and drain when it stops or the truck is under cover; the wipers
// sweep in three modes (off, normal, fast); the rain sound plays from the cab or from outside
// and fades in and out over four seconds. The truck's controller and the in-game controller
// drive it; it does the drawing and the sound itself, every frame.
//
// The overlay material's float properties: "_Drops1", "_Drops2" (strength of the two layers,
// 0..1), "_WiperDir" (1 while the blade moves up or in fast mode, 0 while it comes down),
// "_WiperAlpha" (blade position 0..1) and "_WiperAdd" (extra water the blade pushes).
class Rain : public Behaviour {
public:
    Ref<SceneObject> Windscreen;  // the overlay; active only while rain shows
    std::shared_ptr<Material> Mat;
    Ref<Animator> WipersAnim;  // plays "Anim" on layer 0 at the blade's position
    Ref<AudioSource> RainInCar;
    Ref<AudioSource> RainOutside;

    static constexpr const char* kWiperState = "Anim";

    void SetRaining(bool rain, bool incar);
    void Pause() { _pause = true; }
    void Resume() { _pause = false; }
    void SetCamraLocation(bool incar);
    // Off, normal, fast, off ...; returns the new mode 0, 1 or 2.
    int SwitchWipers();

    // For readers and tests.
    bool Raining() const { return _raining; }
    bool Paused() const { return _pause; }
    int FillIndex() const { return _set; }
    float FillStrength() const { return _alpha; }
    float Wiper() const { return _wiper; }
    int WiperMode() const { return _wipersstate; }
    const AudioSource* CurrentSource() const { return _rainAudio.get(); }

    void Start() override;
    void Update() override;

private:
    void ResetMaterial();
    void SetSoundLevel(float f);
    void Draw(int layer, float strength);
    void StepBlade(float now, float dt);
    bool WindscreenActive() const;
    void HideWindscreen();

    bool _raining = false;
    int _set = 0;          // layer being filled or drained; 2: both full
    float _alpha = 0;      // strength of that layer
    float _wiper = 0;      // blade: 0 parked at the bottom, 1 at the top
    float _wiperstep = 0;  // +1 up, -1 down, 0 parked
    int _wipersstate = 0;  // 0 off, 1 normal, 2 fast
    float _wiperpause = 0;  // engine time at which the blade's rest ends; 0: no rest
    float _rainaddbonus = 0;
    bool _pause = false;
    float _rainTransitionTime = 0;  // engine time at which the sound fade began
    bool _fading = false;           // a fade runs (kept apart: one may begin at time 0)
    float _transitionTime = 4;
    float _defRainInCarVolume = 0;
    float _defRainOutsideVolume = 0;
    Ref<AudioSource> _rainAudio;
    float _rainAudioVolume = 0;
};
