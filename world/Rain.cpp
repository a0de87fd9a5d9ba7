/*
 * Advances the wiper blade, the fade of the rain sound and the fill level of the two drop layers,
 * in that order, on each Update. _set and _alpha together hold the fill level: filling raises
 * them, draining lowers them, and a blade that parks sets _set back to 0. Draw turns this state
 * and the blade's position into material properties. The overlay shows from the start of rain
 * until the drops have drained and the sound has faded, and while it is hidden only the blade
 * moves on.
 */
#include "world/Rain.h"

#include <algorithm>
#include <string>

#include "core/LocalPlayer.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Mathf.h"
#include "platform/render/Material.h"

namespace {

constexpr float kNormalRest = 0.4f;  // seconds the blade rests at an end of its stroke
constexpr float kFastRest = 0.1f;
constexpr float kParkedEnd = 0.011f;  // at or below this a resting blade turns up again

}  // namespace

void Rain::Start() {
    const float fx = LocalPlayer::Instance().SoundFxVolume;
    if (AudioSource* s = RainOutside.get()) {
        // The scaled level is kept as the goal of later fades, so it has to be read before the
        // source is muted.
        _defRainOutsideVolume = s->volume * fx;
        s->volume = 0;
    }
    if (AudioSource* s = RainInCar.get()) {
        _defRainInCarVolume = s->volume * fx;
        s->volume = 0;
    }
    HideWindscreen();
    ResetMaterial();
}

void Rain::ResetMaterial() {
    if (!Mat) return;
    Mat->SetFloat("_Drops1", 0);
    Mat->SetFloat("_Drops2", 0);
    Mat->SetFloat("_WiperDir", 1);
    Mat->SetFloat("_WiperAlpha", 0);
    Mat->SetFloat("_WiperAdd", 0);
}

bool Rain::WindscreenActive() const {
    const SceneObject* w = Windscreen.get();
    return w && w->activeSelf();
}

void Rain::HideWindscreen() {
    if (SceneObject* w = Windscreen.get()) w->SetActive(false);
}

void Rain::SetRaining(bool rain, bool incar) {
    // Repeating the current state does not restart the fade, even with another incar; changing the
    // source in mid-rain is left to SetCamraLocation.
    if (rain == _raining) return;
    _raining = rain;
    _rainTransitionTime = Time::time;
    _fading = true;
    if (rain) {
        if (SceneObject* w = Windscreen.get()) w->SetActive(true);
        ResetMaterial();
        _rainAudio = incar ? RainInCar : RainOutside;
        _rainAudioVolume = incar ? _defRainInCarVolume : _defRainOutsideVolume;
        if (AudioSource* s = _rainAudio.get()) {
            s->volume = 0;
            s->Play();
        }
    } else {
        // Index 2 names no layer, so draining starts at the second layer, with _alpha already at
        // 1.
        if (_set > 1) _set = 1;
        _pause = false;
    }
}

void Rain::SetCamraLocation(bool incar) {
    // Stays empty when it is not raining, so the current source is then stopped and let go, even
    // during a fade-out.
    Ref<AudioSource> wanted;
    if (_raining) {
        wanted = incar ? RainInCar : RainOutside;
        _rainAudioVolume = incar ? _defRainInCarVolume : _defRainOutsideVolume;
    }
    if (wanted.get() != _rainAudio.get()) {
        if (AudioSource* old = _rainAudio.get()) old->Stop();
        _rainAudio = wanted;
    }
    AudioSource* s = _rainAudio.get();
    if (!s) return;
    s->volume = _fading ? Mathf::Lerp(0, _rainAudioVolume, (Time::time - _rainTransitionTime) / _transitionTime)
                        : _rainAudioVolume;
    if (!s->isPlaying()) s->Play();
}

int Rain::SwitchWipers() {
    _wipersstate = (_wipersstate + 1) % 3;
    // Switching off leaves the step alone: a rising blade still reaches the top, rests there and
    // comes down to park.
    if (_wipersstate != 0) _wiperstep = 1;
    return _wipersstate;
}

void Rain::SetSoundLevel(float f) {
    if (AudioSource* s = _rainAudio.get()) s->volume = Mathf::Lerp(0, _rainAudioVolume, f);
}

void Rain::Draw(int layer, float strength) {
    if (!Mat || !WindscreenActive()) return;
    // Two layers: with both full the index reads 2, which names no property.
    if (layer < 2) Mat->SetFloat(layer == 0 ? "_Drops1" : "_Drops2", strength);
    if (_wipersstate == 2) {
        Mat->SetFloat("_WiperDir", 1);
        Mat->SetFloat("_WiperAlpha", 1);
        Mat->SetFloat("_WiperAdd", -0.15f);
        return;
    }
    Mat->SetFloat("_WiperDir", _wiperstep >= 0 ? 1.0f : 0.0f);
    if (_wiper > 0) {
        Mat->SetFloat("_WiperAlpha", _wiper);
        // The water grows with the blade's height and with the length of its rest: 0.2 s after
        // stopping at the top it is 1/3 + 0.4, about 0.73.
        Mat->SetFloat("_WiperAdd", _pause ? 0.0f : _wiper / 3 + _rainaddbonus);
    } else {
        Mat->SetFloat("_WiperAlpha", 0);
        Mat->SetFloat("_WiperAdd", 0);
    }
}

void Rain::StepBlade(float now, float dt) {
    const bool fast = _wipersstate == 2;
    if (_wiperpause > 0) {
        if (now > _wiperpause) {
            if (_wiper >= 1) _wiperstep = -1;
            if (_wiper <= kParkedEnd) _wiperstep = 1;
            _wiperpause = 0;
            _rainaddbonus = 0;
        }
        _rainaddbonus += 2 * dt;
    } else {
        // A full stroke takes 1 s, or 0.5 s in fast mode.
        _wiper += _wiperstep * dt * (fast ? 2.0f : 1.0f);
        if (_wipersstate == 0) {
            if (_wiper > 1) {
                _wiper = 1;
                _wiperpause = now + kNormalRest;
            } else if (_wiper < 0) {
                // Parked: the sweep took the drops with it.
                _wiper = 0;
                _wiperstep = 0;
                _set = 0;
                return;
            }
        } else if (_wiper > 1 || _wiper < 0) {
            // The lower stop is 0.01, not 0: still below kParkedEnd, so the blade turns up after
            // its rest, yet not zero, so the animation is still placed below.
            _wiper = _wiper > 1 ? 1.0f : 0.01f;
            _wiperpause = now + (fast ? kFastRest : kNormalRest);
        }
    }
    if (_wiper != 0)
        if (Animator* a = WipersAnim.get()) a->Play(kWiperState, 0, _wiper);
}

void Rain::Update() {
    const float now = Time::time;
    const float dt = Time::deltaTime;
    // Comes before the overlay check so that a blade under way can still park while the overlay is
    // hidden.
    StepBlade(now, dt);
    if (!WindscreenActive()) return;

    if (_fading) {
        const float elapsed = (now - _rainTransitionTime) / _transitionTime;
        if (_raining) {
            if (elapsed > 1) {
                SetSoundLevel(1);
                _fading = false;
            } else {
                SetSoundLevel(elapsed);
            }
        } else if (1 - elapsed < 0) {
            _fading = false;
            SetSoundLevel(0);
            if (_set == 0) HideWindscreen();
        } else {
            SetSoundLevel(1 - elapsed);
        }
    }

    if (_pause) {
        Draw(_set, _alpha);
        // From both layers full this takes about 3 s: 0.5 s at index 2, where no drops change, 0.5
        // s for the second layer and 2 s for the first.
        _alpha = Mathf::MoveTowards(_alpha, 0, dt * (_set == 0 ? 0.5f : 2.0f));
        if (_alpha <= 0 && _set >= 1) {
            --_set;
            _alpha = 1;
        }
        return;
    }
    if (_set >= 2) {
        Draw(0, Random::Range(0.7f, 1.0f));
        return;
    }
    Draw(_set, _alpha);
    _alpha = Mathf::MoveTowards(_alpha, _raining ? 1.0f : 0.0f, dt);
    if (_raining && _alpha >= 1) {
        ++_set;
        // At index 2 the strength is kept at 1, so a later drain begins from a full layer; a newly
        // started second layer begins at 0.
        _alpha = _set == 2 ? 1.0f : 0.0f;
    } else if (!_raining && _alpha <= 0) {
        if (_set >= 1) {
            --_set;
            _alpha = 1;
        } else if (!_fading) {
            SetSoundLevel(0);
            HideWindscreen();
        }
    }
}
