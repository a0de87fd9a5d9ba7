/*
 * Runs the indicator lamps from the moment SetDirLights picks a side until it is called again or
 * the steering ends the signal. SetDirLights notes the steering and the start time, and
 * FixedUpdate then advances the cycle, writes its level to the lamp and reports each change of
 * phase through the callback.
 */
#include "vehicle/TurnSignals.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Material.h"

namespace {
void SetIntensity(const std::shared_ptr<Material>& m, float value) {
    if (m) m->SetFloat("_Intensity", value);
}
}  // namespace

void TurnSignals::Awake() {
    _cycle.Reset(InitialIntensity);
    SetBoth(InitialIntensity);
}

void TurnSignals::SetBoth(float value) {
    SetIntensity(DirLeftMat, value);
    SetIntensity(DirRightMat, value);
}

void TurnSignals::Notify(bool left, bool right, bool on) {
    if (_phaseCallback) _phaseCallback(QVObject::List({left, right, on}));
}

void TurnSignals::Initialize(std::shared_ptr<Material> left, std::shared_ptr<Material> right) {
    DirLeftMat = std::move(left);
    DirRightMat = std::move(right);
    SetBoth(_cycle.intensityValue);
}

void TurnSignals::SetDirLights(bool left, bool right) {
    _left = left;
    _right = right;
    _turnStart = Steer();
    _cycle.phaseTime = Time::time;
    _autooff = false;
    SetBoth(InitialIntensity);
    Notify(left, right, false);
}

void TurnSignals::FixedUpdate() {
    if (!_left && !_right) return;
    const BlinkCycle::Step step = _cycle.Advance(Time::time, Time::deltaTime);
    if (BlinkCycle::Changed(step)) SetIntensity(_left ? DirLeftMat : DirRightMat, _cycle.intensityValue);
    if (step == BlinkCycle::Step::ReachedTop) {
        Notify(_left, _right, true);
        if (BlinkAudio) {
            auto* source = GetComponent<AudioSource>();
            if (!source) source = sceneObject().AddComponent<AudioSource>();
            source->PlayOneShot(BlinkAudio, 0.3f);
        }
        // Arms the going-dark notice, which is sent on the first falling step and then held back
        // for the rest of that fade.
        _phaseEventDone = false;
    } else if ((step == BlinkCycle::Step::Falling || step == BlinkCycle::Step::ReachedBottom) && !_phaseEventDone) {
        Notify(_left, _right, false);
        _phaseEventDone = true;
    }

    // With the signal set at steering 0.1, turning to 0.6 gives 0.5 and arms the cancel; coming
    // back to 0.25 gives 0.15 and ends the signal. The gap between 0.4 and 0.2 keeps small
    // corrections from cancelling it.
    const float d = std::abs(_turnStart - Steer());
    if (!_autooff) {
        if (d > 0.4f) _autooff = true;
    } else if (d < 0.2f) {
        _autooff = false;
        _left = _right = false;
        SetBoth(InitialIntensity);
        Notify(false, false, false);
    }
}
